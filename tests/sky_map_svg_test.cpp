// The eclipse's map as SVG: the land read from its text, the features of
// an eclipse placed on the equirectangular plane and cut at its edge, the
// place marked, and the words naming the eclipse escaped for XML.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

#include "sky/map_svg.h"
#include "sky_support.h"

namespace ulm {
namespace {

// How often `needle` occurs in `text`.
std::size_t count(const std::string& text, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + needle.size())) {
    ++n;
  }
  return n;
}

// The <path> element of the class, or "" when there is none.
std::string path_of(const std::string& svg, const std::string& kind) {
  const std::size_t at = svg.find("<path class=\"" + kind + "\"");
  if (at == std::string::npos) return "";
  return svg.substr(at, svg.find("/>", at) - at);
}

RealEclipse eclipse(Family family, char type, const std::string& greatest_ut) {
  RealEclipse e;
  e.catalogue = family == Family::Solar ? "09561" : "09730";
  e.family = family;
  e.type = type;
  e.greatest = static_cast<double>(seconds_at(greatest_ut)) / 86400.0;
  return e;
}

// A total eclipse whose path and central line cross the antimeridian, seen
// at a moment within it.
EclipseMap solar_fixture() {
  EclipseMap map;
  map.eclipse = eclipse(Family::Solar, 'T', "2024-04-08T18:17:16");
  map.seconds = seconds_at("2024-04-08T18:00");
  map.within = true;
  map.shadow = GeoPoint{30, -100};
  map.features.push_back(
      {"partial", {}, {}, {{{{{0, 150}, {0, -150}, {40, -150}, {40, 150}, {0, 150}}}}}});
  map.features.push_back(
      {"path", {}, {}, {{{{{18, 170}, {18, -170}, {22, -170}, {22, 170}, {18, 170}}}}}});
  map.features.push_back({"central_line", {}, {{{20, 160}, {20, -160}}}, {}});
  map.features.push_back({"greatest", {{20, 175}}, {}, {}});
  map.features.push_back({"axis", {{30, -100}}, {}, {}});
  return map;
}

TEST(Land, ReadsRingsAndRefusesWhatIsNoRingOfTheMap) {
  const std::optional<Land> land =
      parse_land("# comment\n\n-10,0 10,0 10,20.5 -10,20\n170,-90 180,-90 180,-80\n");
  ASSERT_TRUE(land);
  ASSERT_EQ(land->rings.size(), 2u);
  EXPECT_EQ(land->rings[0].size(), 4u);
  EXPECT_DOUBLE_EQ(land->rings[0][2].latitude_deg, 20.5);
  EXPECT_DOUBLE_EQ(land->rings[0][2].longitude_deg, 10);
  for (const char* wrong : {"1,2 3,4\n", "1;2 3,4 5,6\n", "200,0 1,1 2,2\n", "0,95 1,1 2,2\n",
                            "nan,0 1,1 2,2\n", "1,2x 3,4 5,6\n", "1, 3,4 5,6\n"}) {
    EXPECT_FALSE(parse_land(wrong)) << wrong;
  }
}

TEST(Land, TheInstalledFileIsReadWhole) {
  std::ifstream in(std::string(ULM_SOURCE_DIR) + "/data/eclipse-canon/" + kLandFile);
  std::stringstream text;
  text << in.rdbuf();
  const std::optional<Land> land = parse_land(text.str());
  ASSERT_TRUE(land);
  // Natural Earth's land at 1:110m: 127 polygons and their lakes.
  EXPECT_GT(land->rings.size(), 100u);
}

TEST(EclipseSvg, SolarFeaturesAreCutAtTheAntimeridianAndThePlaceIsMarked) {
  const Land land{{{{0, -10}, {0, 10}, {10, 10}}}};
  const std::string svg = eclipse_svg(solar_fixture(), land, {32.78, -96.8, 0});
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  // The path's square falls into both edges of the map: two rings, each
  // reaching one edge (x 0 and 1000), none across the picture.
  const std::string path = path_of(svg, "path");
  EXPECT_EQ(count(path, "M"), 2u) << path;
  EXPECT_NE(path.find("1000,"), std::string::npos) << path;
  EXPECT_NE(path.find("L0,"), std::string::npos) << path;
  // The central line likewise in two pieces, without closing.
  const std::string line = path_of(svg, "central_line");
  EXPECT_EQ(count(line, "M"), 2u) << line;
  EXPECT_EQ(count(line, "Z"), 0u) << line;
  // The land's ring from 10 west to 10 east, 0 to 10 north: x 472.2 to
  // 527.8, y 250 to 222.2.
  EXPECT_NE(path_of(svg, "land").find("M472.2,250L527.8,250L527.8,222.2Z"), std::string::npos);
  // Dallas: x = (180 - 96.8) * 1000 / 360, y = (90 - 32.78) * 500 / 180.
  EXPECT_NE(svg.find("<g class=\"place\">\n<circle cx=\"231.1\" cy=\"158.9\" r=\"6\""),
            std::string::npos);
  EXPECT_NE(svg.find("Total solar eclipse, greatest 2024-04-08 18:17:16 UT (canon 09561); the "
                     "shadow at 2024-04-08 18:00:00 UT. Place 32.78\u00B0 N, 96.80\u00B0 W."),
            std::string::npos);
  for (const char* words : {">path of totality<", ">central line<", ">greatest eclipse<",
                            ">axis of the shadow now<", ">partial eclipse<", ">the place<"}) {
    EXPECT_NE(svg.find(words), std::string::npos) << words;
  }
  // Not drawn, not in the legend.
  EXPECT_EQ(svg.find("umbra now"), std::string::npos);
  // An annular eclipse's shadow at the moment is the antumbra.
  EclipseMap annular = solar_fixture();
  annular.eclipse->type = 'A';
  annular.features.push_back(
      {"umbra", {}, {}, {{{{{28, -102}, {28, -98}, {32, -98}, {28, -102}}}}}});
  const std::string ring_shadow = eclipse_svg(annular, land, kUlmTownHall);
  EXPECT_NE(ring_shadow.find(">antumbra now<"), std::string::npos);
  EXPECT_NE(ring_shadow.find(">path of annularity<"), std::string::npos);
}

TEST(EclipseSvg, LunarMapShowsWhereTheMoonIsUp) {
  EclipseMap map;
  map.eclipse = eclipse(Family::Lunar, 'T', "2022-11-08T10:59:11");
  map.seconds = seconds_at("2022-11-01T00:00");
  // The half of the Earth with the Moon up, around the north pole.
  GeoLine ring;
  for (int lon = -180; lon <= 180; lon += 30) ring.push_back({-20.0 + lon / 30.0, double(lon)});
  ring.back() = ring.front();
  map.features.push_back({"moon_up", {}, {}, {{{ring}}}});
  map.features.push_back({"sublunar", {{17, -166}}, {}, {}});
  const std::string svg = eclipse_svg(map, Land{}, {-33.87, 151.21, 0});
  const std::string moon_up = path_of(svg, "moon_up");
  ASSERT_FALSE(moon_up.empty());
  // Closed along the top edge, y 0.
  EXPECT_NE(moon_up.find(",0L"), std::string::npos) << moon_up;
  EXPECT_NE(svg.find("Total lunar eclipse, greatest 2022-11-08 10:59:11 UT (canon 09730). Place "
                     "33.87\u00B0 S, 151.21\u00B0 E."),
            std::string::npos);
  // Within the eclipse, where the Moon is up then instead.
  map.within = true;
  map.features.push_back({"moon_up_now", {}, {}, {{{ring}}}});
  map.features.push_back({"sublunar_now", {{16, -170}}, {}, {}});
  const std::string now = eclipse_svg(map, Land{}, {-33.87, 151.21, 0});
  EXPECT_EQ(path_of(now, "moon_up"), "");
  EXPECT_NE(path_of(now, "moon_up_now"), "");
  EXPECT_EQ(now.find("at greatest<"), std::string::npos);
  EXPECT_NE(now.find(">Moon overhead now<"), std::string::npos);
  for (const char* words : {">Moon up at greatest<", ">Moon overhead at greatest<"}) {
    EXPECT_NE(svg.find(words), std::string::npos) << words;
  }
}

TEST(EclipseSvg, WordsAreEscapedAndNoEclipseIsSaid) {
  EclipseMap map = solar_fixture();
  map.eclipse->catalogue = "<&\"'>";
  std::string svg = eclipse_svg(map, Land{}, kUlmTownHall);
  EXPECT_NE(svg.find("(canon &lt;&amp;&quot;&apos;&gt;)"), std::string::npos);
  EXPECT_EQ(svg.find("<&"), std::string::npos);

  EclipseMap none;
  none.seconds = seconds_at("5000-01-01T00:00");
  svg = eclipse_svg(none, Land{}, kUlmTownHall);
  EXPECT_NE(svg.find("No eclipse of the canons near 5000-01-01 00:00:00 UT. Place 48.40\u00B0 N, "
                     "9.99\u00B0 E."),
            std::string::npos);
  EXPECT_EQ(count(svg, "<circle"), count(svg, "<g class=\"place\">") * 3);
  EXPECT_EQ(count(svg, "<g class=\"place\">"), 2u);  // on the map and in the legend
}

}  // namespace
}  // namespace ulm
