// The canons' columns that the program does not read (gamma, magnitudes,
// the point of greatest eclipse, durations), by their names in the header
// line, for the tests that hold the real sky's shadow against them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace ulm {

struct CanonTable {
  std::map<std::string, size_t> column;        // header name to index
  std::vector<std::vector<std::string>> rows;  // each row's fields, as written

  const std::string& field(size_t row, const std::string& name) const {
    return rows[row].at(column.at(name));
  }
  double number(size_t row, const std::string& name) const {
    return std::strtod(field(row, name).c_str(), nullptr);
  }
  // The year of the row's "Calendar Date" ("-1999 June 26").
  int year(size_t row) const {
    return static_cast<int>(std::strtol(field(row, "Calendar Date").c_str(), nullptr, 10));
  }
  // Latitude "24S" or longitude "22W" as signed degrees (north, east).
  double degrees(size_t row, const std::string& name) const {
    const std::string& text = field(row, name);
    const double value = std::strtod(text.c_str(), nullptr);
    const char side = text.empty() ? 'N' : text.back();
    return side == 'S' || side == 'W' ? -value : value;
  }
};

// `file` of data/eclipse-canon, e.g. "lunar.csv".
inline CanonTable canon_table(const std::string& file) {
  std::ifstream in(std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon/" + file);
  EXPECT_TRUE(in) << file;
  CanonTable table;
  const auto fields = [](const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    std::string f;
    while (std::getline(s, f, ',')) {
      if (!f.empty() && f.back() == '\r') f.pop_back();
      out.push_back(f);
    }
    return out;
  };
  std::string line;
  if (std::getline(in, line)) {
    const std::vector<std::string> names = fields(line);
    for (size_t i = 0; i < names.size(); ++i) table.column[names[i]] = i;
  }
  while (std::getline(in, line)) {
    if (!line.empty()) table.rows.push_back(fields(line));
  }
  return table;
}

// The differences of one quantity from the canon (absolute values), their
// largest and 95th percentile: the cells of the tables in docs/accuracy.md.
struct Spread {
  std::vector<double> values;
  double largest() const {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
  }
  double percentile95() const {
    if (values.empty()) return 0;
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(0.95 * static_cast<double>(v.size())))];
  }
};

}  // namespace ulm
