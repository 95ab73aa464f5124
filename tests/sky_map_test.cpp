#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "sky/solar_map.h"
#include "sky_support.h"

namespace ulm {
namespace {

TEST(SkyMapScratch, Print) {
  for (CivilDate d : {CivilDate{2024, 4, 8}, CivilDate{2026, 8, 12}, CivilDate{2021, 6, 10},
                      CivilDate{2021, 12, 4}, CivilDate{2022, 10, 25}}) {
    const RealEclipse& e = eclipse_on(d);
    const auto t0 = std::chrono::steady_clock::now();
    const SolarMap m = solar_map(e);
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("%lld-%d-%d %c: %.2f ms central %zu path %zu partial %zu limits %zu\n",
                (long long)d.year, d.month, d.day, e.type,
                std::chrono::duration<double, std::milli>(t1 - t0).count(), m.central_line.size(),
                m.path.size(), m.partial.size(), m.partial_limits.size());
    for (const GeoRegion& r : m.partial) {
      std::printf("  partial rings %zu, outer %zu points\n", r.rings.size(), r.rings[0].size());
    }
    if (!m.central_line.empty()) {
      auto p = m.central_line.front(), q = m.central_line.back();
      std::printf("  central %.2f,%.2f .. %.2f,%.2f\n", p.latitude_deg, p.longitude_deg,
                  q.latitude_deg, q.longitude_deg);
      for (size_t k = 0; k < m.central_line.size(); k += 20) {
        std::printf("   %.2f,%.2f  N %.2f,%.2f  S %.2f,%.2f\n", m.central_line[k].latitude_deg,
                    m.central_line[k].longitude_deg, m.north_limit[k].latitude_deg,
                    m.north_limit[k].longitude_deg, m.south_limit[k].latitude_deg,
                    m.south_limit[k].longitude_deg);
      }
    }
    FILE* f = std::fopen(("/tmp/mapx/" + std::to_string(d.year) + "-" + std::to_string(d.month) + ".txt").c_str(), "w");
    for (const GeoRegion& r : m.partial) for (auto& ring : r.rings) { for (auto& p : ring) std::fprintf(f, "%f %f\n", p.longitude_deg, p.latitude_deg); std::fprintf(f, "\n"); }
    std::fprintf(f, "#path\n");
    for (const GeoRegion& r : m.path) for (auto& ring : r.rings) { for (auto& p : ring) std::fprintf(f, "%f %f\n", p.longitude_deg, p.latitude_deg); std::fprintf(f, "\n"); }
    std::fclose(f);
  }
}

}  // namespace
}  // namespace ulm
