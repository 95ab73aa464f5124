// The five-millennium eclipse canons (data/eclipse-canon): reading their CSV
// tables into real eclipses at UT moments on the clock's time scale.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ulm {

enum class Family { Solar, Lunar };

struct RealEclipse {
  std::string catalogue;  // the canon's catalogue number, as written
  Family family = Family::Solar;
  char type = 'P';          // T, A, H, P (solar); T, P, N (lunar)
  double greatest = 0;      // greatest eclipse, UT, in days from the clock epoch
  int delta_t_seconds = 0;  // TT - UT at greatest eclipse, as the canon gives it
};

// The columns of a canon table that the program reads, by their names in
// the header line: the catalogue number, the date, the time of greatest
// eclipse (TD), Delta T and the type.
inline constexpr std::array<std::string_view, 5> kCanonColumns = {
    "Catalog Number", "Calendar Date", "Eclipse Time", "Delta T (s)", "Eclipse Type"};

// The years the canons cover: what --compare and the real sky can know.
inline constexpr int kCanonFirstYear = -1999;
inline constexpr int kCanonLastYear = 3000;

// The dates of the canon before 15 October 1582 are Julian.
bool canon_date_is_julian(int year, int month, int day);

// One eclipse as a canon table gives it: its catalogue number and type, the
// days from the clock epoch's civil day (2015-03-20) to the date of its
// greatest eclipse, the second of that day in TD, and Delta T (TD - UT) in
// seconds.
struct CanonRow {
  std::string catalogue;
  char type = 'P';
  int64_t days = 0;
  int seconds = 0;
  int delta_t = 0;
  friend bool operator==(const CanonRow&, const CanonRow&) = default;
};

// Reads one canon table (header line, then one eclipse a line) into its
// rows; on a malformed line, a message naming it.
std::variant<std::vector<CanonRow>, std::string> parse_canon_rows(std::string_view text,
                                                                  Family family);

// The eclipse of a row, its greatest instant in UT (days from the clock
// epoch, double precision): the one place where a row becomes a moment.
RealEclipse real_eclipse(const CanonRow& row, Family family);
std::vector<RealEclipse> real_eclipses(const std::vector<CanonRow>& rows, Family family);

// Reads one canon table (header line, then one eclipse a line). The time of
// greatest eclipse is given in TD; UT = TD - Delta T. On a malformed line,
// a message naming it.
std::variant<std::vector<RealEclipse>, std::string> parse_canon(std::string_view text,
                                                                Family family);

// The most bytes a canon file may have: 2 MiB, about twice each published
// file (solar.csv 1,050,248 bytes, lunar.csv 1,128,092).
inline constexpr size_t kMaxCanonFileBytes = 2 << 20;

// Reads solar.csv and lunar.csv from `dir`, refusing a file that is missing,
// not a file (a folder, a device), longer than kMaxCanonFileBytes (before
// it is read), or whose SHA-256 sum differs from the one published with the
// data; the eclipses of both come back in time order. On failure, a
// one-line message naming the file and the reason.
std::variant<std::vector<RealEclipse>, std::string> load_canons(const std::string& dir);

// The eclipses of `all` and `more` together in time order; of two at the
// same instant, those of `all` first.
std::vector<RealEclipse> merge_canons(std::vector<RealEclipse> all,
                                      const std::vector<RealEclipse>& more);

}  // namespace ulm
