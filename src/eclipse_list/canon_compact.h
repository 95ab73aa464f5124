// The canons in the compact text the page fetches: the same rows as the
// published tables, written as differences from the row before, so that
// both canons take a third of the compressed bytes of the columns they come
// from. The page reads the eclipses from it exactly as the programs read
// them from the tables (real_eclipse).
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "eclipse_list/canon.h"

namespace ulm {

// The rows of one canon as compact text:
//   "ulmclock-canon 1 solar 11898" (or "lunar"), then one line a row:
//   DAYS,SECONDS,DELTA_T,TYPE
// DAYS and DELTA_T count from the row before (the first row: from 0),
// SECONDS is the second of the day in TD, TYPE the type's letter. Catalogue
// numbers are the rows' numbers from 1, five digits: nothing (an empty
// text) for rows whose numbers are not.
std::string compact_canon(const std::vector<CanonRow>& rows, Family family);

// The rows again; on text that is not a compact canon of `family`, a
// message naming the line.
std::variant<std::vector<CanonRow>, std::string> parse_compact_canon(std::string_view text,
                                                                     Family family);

}  // namespace ulm
