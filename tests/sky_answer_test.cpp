// The real sky's answer as JSON (what the page shows and --at --json
// prints) for a table of moments and places: the calendar's edges, the
// canons' edges, south, both sides of the date line, a pole, the Moon
// below the horizon, no eclipse near, and moments the canons do not cover.
#include "sky/sky_answer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "sky/zone_clock_tzdata.h"
#include "sky_support.h"

namespace ulm {
namespace {

// A JSON text read into its leaves in order: the path of each ("nearest.
// greatest.ut") with its token as written ("\"2024-...Z\"", "0.9107",
// "null"). Fails the test on anything that is not JSON.
class Leaves {
 public:
  // Reads the whole text at once: one value from the root, whose path is empty, then nothing but
  // white space. Text left over after the value fails the test, so two answers run together would
  // be noticed.
  explicit Leaves(const std::string& json) : json_(json) {
    value("");
    skip_space();
    EXPECT_EQ(at_, json_.size()) << "text after the JSON value";
  }
  const std::vector<std::pair<std::string, std::string>>& all() const { return leaves_; }
  // Gives the first leaf with exactly this path. An object that has members is no leaf itself, so
  // asking for it gives "(absent)", while a null in its place gives "null". The tests below rely
  // on this: a comparison with "null" tells a missing part of the answer from a filled one.
  std::string operator[](const std::string& path) const {
    for (const auto& [p, token] : leaves_) {
      if (p == path) return token;
    }
    return "(absent)";
  }
  // The keys directly below `object`, in order.
  std::vector<std::string> keys(const std::string& object) const {
    // The leaves of one object stand next to each other, so comparing with the last key found is
    // enough to name each key once: "nearest.greatest.ut" and "nearest.greatest.local" give
    // "greatest" a single time below "nearest". A key that came back later in the object would be
    // listed again and upset the expected list.
    std::vector<std::string> keys;
    // The dot keeps a longer name with the same beginning from matching. An empty object name
    // means the root, where every leaf counts.
    const std::string prefix = object.empty() ? "" : object + ".";
    for (const auto& [p, token] : leaves_) {
      if (!p.starts_with(prefix)) continue;
      // Cuts out the part between the prefix and the next dot. For "nearest.seen" no dot follows,
      // so the length becomes a huge number, which substr limits to the rest of the path: "seen".
      const std::string key = p.substr(prefix.size(), p.find('.', prefix.size()) - prefix.size());
      if (keys.empty() || keys.back() != key) keys.push_back(key);
    }
    return keys;
  }

 private:
  // The cast is needed because isspace is undefined for negative values, which a plain char may
  // hold for bytes outside ASCII.
  void skip_space() {
    while (at_ < json_.size() && std::isspace(static_cast<unsigned char>(json_[at_]))) ++at_;
  }
  // Expects at_ on the opening quote and leaves it just after the closing one. The token keeps
  // both quotes, and its escapes stay as written. A backslash takes the next character along, so
  // an escaped quote does not end the string.
  std::string string_token() {
    const size_t start = at_++;
    while (at_ < json_.size() && json_[at_] != '"') at_ += json_[at_] == '\\' ? 2 : 1;
    EXPECT_LT(at_, json_.size()) << "unterminated string";
    return json_.substr(start, ++at_ - start);
  }
  // Reads one value at at_ and calls itself for the members of an object, lengthening the path on
  // the way down. Strings, numbers, true, false and null become one leaf each. Arrays are not
  // read: a '[' lands in the last branch and is reported there as no JSON token. A failed ASSERT
  // leaves only this call, and the calls around it go on.
  void value(const std::string& path) {
    skip_space();
    ASSERT_LT(at_, json_.size()) << "a value missing at " << path;
    const char c = json_[at_];
    if (c == '{') {
      ++at_;
      skip_space();
      // An empty object has no members to leave a trace, so it is recorded as a leaf of its own
      // with the token "{}".
      if (json_[at_] == '}') {
        ++at_;
        leaves_.emplace_back(path, "{}");
        return;
      }
      // The loop condition also steps over the comma, so each round starts at a key. After a
      // trailing comma the next round finds '}' instead of a quote and fails.
      do {
        skip_space();
        ASSERT_EQ(json_[at_], '"') << "a key expected at " << path;
        const std::string key = string_token();
        skip_space();
        ASSERT_EQ(json_[at_++], ':');
        // The key still has its quotes: "ut" is four characters long with them, and substr(1, 2)
        // leaves ut. Below the root the parent's path and a dot go in front, which makes
        // "nearest.greatest.ut"; at the root there is no leading dot.
        value(path.empty() ? key.substr(1, key.size() - 2)
                           : path + "." + key.substr(1, key.size() - 2));
        skip_space();
      } while (json_[at_] == ',' && ++at_);
      ASSERT_EQ(json_[at_++], '}') << "at " << path;
    } else if (c == '"') {
      leaves_.emplace_back(path, string_token());
    } else {
      // A token without quotes runs up to the next comma, closing bracket, space or newline.
      // Anything else in between becomes part of it and is judged below.
      const size_t start = at_;
      while (at_ < json_.size() &&
             std::string_view(",}] \n").find(json_[at_]) == std::string_view::npos) {
        ++at_;
      }
      // The copy ends right after the token, so strtod has used all of it exactly when end points
      // to the terminating zero. In "12x" it would stop at the x, and the test fails.
      const std::string token = json_.substr(start, at_ - start);
      char* end = nullptr;
      std::strtod(token.c_str(), &end);
      EXPECT_TRUE(token == "null" || token == "true" || token == "false" ||
                  (!token.empty() && *end == '\0'))
          << "not a JSON token: " << token;
      leaves_.emplace_back(path, token);
    }
  }

  // Only a reference, read while the constructor runs. The lookups use leaves_ alone, which is why
  // a test may pass a temporary string and still ask for leaves afterwards.
  const std::string& json_;
  size_t at_ = 0;
  std::vector<std::pair<std::string, std::string>> leaves_;
};

// An expectation on one leaf: its token exactly, or "<0" / ">0" for the
// sign of a number.
struct Expect {
  const char* path;
  // Strings are expected with their JSON quotes, so the bare token null and a string spelling
  // "null" stay different. No JSON value starts with '<' or '>', so the sign forms cannot be
  // mistaken for exact tokens.
  const char* token;
};

struct Case {
  const char* what;
  const char* ut;
  Place place;
  // An empty name asks for no zone; the answer's "zone" is then null, as the cases at the poles
  // expect.
  const char* zone;
  // Only what is special about the case. The names and order of the keys are checked for every
  // case in the loop below the table.
  std::vector<Expect> expect;
};

constexpr Place kSydney{-33.8667, 151.2167, 0};
// These two places see the same instant on dates two days apart. The greatest eclipse at 10:59:09
// UT on 8 November 2022 is 00:59:09 on the 9th at +14:00 and 23:59:09 on the 7th at -11:00.
constexpr Place kKiritimati{1.8667, -157.3333, 0};
constexpr Place kPagoPago{-14.2667, -170.7, 0};

// Each case goes through two rounds: first the shape of the answer, with the keys of its objects
// in their exact order, then the case's own expectations. A key added, removed or moved in the
// answer therefore fails here even if no case names it, and the lists below have to change with
// it.
TEST(SkyAnswer, ATableOfMomentsAndPlaces) {
  const std::vector<Case> cases = {
      {"a partial eclipse of the Moon over Ulm in 1560, the Moon below the horizon at greatest",
       "1560-09-14T17:00",
       kUlmTownHall,
       "Europe/Berlin",
       {{"zone.from", R"("1893-03-31T23:06:32Z")"},
        {"nearest.type", R"("partial")"},
        {"nearest.seen", R"("partial")"},
        {"nearest.not_seen", "null"},
        {"nearest.greatest.ut", R"("1560-09-14T17:06:28Z")"},
        {"nearest.greatest.julian_date", R"("1560-09-04")"},
        {"nearest.greatest.local", "null"},
        {"nearest.local_greatest.julian_date", R"("1560-09-04")"},
        {"nearest.altitude", "<0"},
        {"nearest.obscuration", "null"},
        {"next_seen", "null"}}},
      {"the last day of the Julian calendar",
       "1582-10-14T12:00",
       kUlmTownHall,
       "Europe/Berlin",
       {{"at", R"("1582-10-14T12:00:00Z")"}, {"nearest", "null"}}},
      {"the canons' first year",
       "-1999-06-09T01:00",
       kUlmTownHall,
       "Europe/Berlin",
       {{"within_canons", "true"},
        {"nearest.catalogue", R"("00001")"},
        {"nearest.family", R"("lunar")"},
        {"nearest.type", R"("penumbral")"},
        {"nearest.seen", R"("penumbral")"},
        {"nearest.greatest.ut", R"("-1999-06-09T01:19:31Z")"},
        {"nearest.greatest.julian_date", R"("-1999-06-26")"},
        {"nearest.magnitude", "<0"},
        {"nearest.clock", R"("u")"}}},
      {"the canons' last year: no legal time beyond 2100",
       "3000-04-26T13:00",
       kUlmTownHall,
       "Europe/Berlin",
       {{"nearest.family", R"("solar")"},
        {"nearest.type", R"("total")"},
        {"nearest.seen", R"("partial")"},
        {"nearest.greatest.ut", R"("3000-04-26T13:04:22Z")"},
        {"nearest.greatest.julian_date", "null"},
        {"nearest.greatest.local", "null"},
        {"nearest.altitude", ">0"},
        {"nearest.obscuration", ">0"},
        {"nearest.clock", R"("T")"}}},
      {"Sydney, the total eclipse of the Moon in 2022",
       "2022-11-08T11:00",
       kSydney,
       "Australia/Sydney",
       {{"place.latitude", "-33.8667"},
        {"place.longitude", "151.2167"},
        {"zone.name", R"("Australia/Sydney")"},
        {"nearest.catalogue", R"("09701")"},
        {"nearest.seen", R"("total")"},
        {"nearest.greatest.local", R"("2022-11-08T21:59:09+11:00")"},
        {"nearest.altitude", ">0"},
        {"nearest.clock", R"("t")"},
        // The Moon rose in the penumbra: below the horizon at P1, up at U1.
        {"nearest.contacts.p1.altitude", "<0"},
        {"nearest.contacts.u1.altitude", ">0"},
        {"nearest.contacts.u2.ut", R"("2022-11-08T10:16:32Z")"},
        {"nearest.duration", "5097.6"},
        {"nearest.global.gamma", "0.2570"},
        {"nearest.global.umbral_magnitude", "1.3587"},
        {"shadow", "null"},
        {"view.family", R"("lunar")"},
        {"view.at.local", R"("2022-11-08T22:00:00+11:00")"},
        {"view.shown", R"("moment")"},
        {"view.phase", R"("total")"},
        {"view.moon.altitude", ">0"},
        // The clock's hands near full moon; the real Sun 16 minutes ahead.
        {"hands.syzygy", R"("full")"},
        {"hands.equation_of_time_minutes", ">0"}}},
      {"downtown Dallas in totality on 8 April 2024: the contacts, the shadow's axis nearby",
       "2024-04-08T18:42",
       Place{32.78, -96.80, 130},
       "America/Chicago",
       {{"nearest.seen", R"("total")"},
        {"nearest.contacts.c1.local", R"("2024-04-08T12:23:18-05:00")"},
        {"nearest.contacts.c2.local", R"("2024-04-08T13:40:41-05:00")"},
        {"nearest.contacts.c3.local", R"("2024-04-08T13:44:33-05:00")"},
        {"nearest.contacts.c4.local", R"("2024-04-08T15:02:39-05:00")"},
        {"nearest.contacts.c2.altitude", ">0"},
        {"nearest.duration", "232.0"},
        // The canon: gamma 0.3431, magnitude 1.0566, greatest at 25.3 N
        // 104.1 W, the path 198 km wide, totality 4 min 28 s there.
        {"nearest.global.gamma", "0.3433"},
        {"nearest.global.magnitude", "1.0566"},
        {"nearest.global.path_width", ">0"},
        {"nearest.global.central_duration", ">0"},
        // The axis some 55 km south, nearing the place's greatest.
        {"shadow", R"("32.29,-96.72")"}}},
      {"New York saw it partial: no second or third contact",
       "2024-04-08T18:42",
       Place{40.71, -74.01, 10},
       "America/New_York",
       {{"nearest.seen", R"("partial")"},
        {"nearest.contacts.c1.local", R"("2024-04-08T14:10:35-04:00")"},
        {"nearest.contacts.c2", "null"},
        {"nearest.contacts.c3", "null"},
        {"nearest.duration", "null"}}},
      {"the same eclipse a day ahead, east of the date line",
       "2022-11-08T11:00",
       kKiritimati,
       "Pacific/Kiritimati",
       {{"nearest.seen", R"("total")"},
        {"nearest.greatest.local", R"("2022-11-09T00:59:09+14:00")"}}},
      {"and west of it",
       "2022-11-08T11:00",
       kPagoPago,
       "Pacific/Pago_Pago",
       {{"nearest.seen", R"("total")"},
        {"nearest.greatest.local", R"("2022-11-07T23:59:09-11:00")"}}},
      {"the North Pole saw the total eclipse of 2015 at sunrise",
       "2015-03-20T09:45",
       Place{90, 0, 0},
       "",
       {{"zone", "null"},
        {"clock.family", R"("solar")"},
        {"clock.verdict", R"("right")"},
        {"nearest.seen", R"("total")"},
        {"nearest.obscuration", "1.0000"},
        {"nearest.greatest.local", "null"},
        // The axis then near the Faroe Islands, the canon's greatest point
        // (64.4 N, 6.6 W) at 09:46 UT.
        {"shadow", R"("64.07,-6.91")"},
        {"nearest.clock", R"("P")"},
        {"view.family", R"("solar")"},
        {"view.shown", R"("moment")"},
        {"view.phase", R"("partial")"},
        {"view.sun.azimuth", "0.0000"},
        // The clock's epoch: its hands as the clock sets them, the same
        // for every place; the real Sun 7.6 minutes behind the sun hand.
        {"hands.clock.sun", "146.2500"},
        {"hands.clock.moon", "146.2500"},
        {"hands.clock.dragon", "133.2500"},
        {"hands.syzygy", R"("new")"},
        {"hands.difference.sun", "<0"},
        {"hands.equation_of_time_minutes", "<0"}}},
      {"the South Pole did not",
       "2015-03-20T09:45",
       Place{-90, 0, 0},
       "",
       {{"nearest.seen", R"("none")"},
        {"nearest.not_seen", R"("elsewhere")"},
        {"nearest.contacts", "null"},
        {"nearest.magnitude", "null"},
        {"nearest.local_greatest", "null"},
        {"nearest.altitude", "null"},
        {"view", "null"}}},
      {"the Moon below Ulm's horizon",
       "2015-04-04T12:00",
       kUlmTownHall,
       "Europe/Berlin",
       {{"nearest.seen", R"("none")"},
        {"nearest.not_seen", R"("below_horizon")"},
        {"nearest.altitude", "<0"},
        {"nearest.greatest.local", R"("2015-04-04T14:00:15+02:00")"},
        {"view.shown", R"("moment")"},
        {"view.at.local", R"("2015-04-04T14:00:00+02:00")"},
        {"view.moon.altitude", "<0"},
        {"view.horizon", ">0"}}},
      {"no eclipse near: the next seen",
       "2015-06-01T00:00",
       kUlmTownHall,
       "Europe/Berlin",
       {{"clock.family", "null"},
        {"clock.verdict", R"("none")"},
        {"nearest", "null"},
        {"view", "null"},
        {"next_seen.seen", R"("total")"},
        {"next_seen.greatest.ut", R"("2015-09-28T02:47:08Z")"},
        {"next_seen.greatest.local", R"("2015-09-28T04:47:08+02:00")"}}},
      {"after the canons",
       "5000-01-01T00:00",
       kUlmTownHall,
       "Europe/Berlin",
       {{"within_canons", "false"},
        {"clock.family", "null"},
        {"clock.verdict", R"("none")"},
        {"nearest", "null"},
        {"next_seen", "null"},
        {"view", "null"},
        {"hands", "null"}}},
      {"before the canons",
       "-2500-01-01T00:00",
       Place{0, 0, 0},
       "",
       {{"at", R"("-2500-01-01T00:00:00Z")"},
        {"place.height", "0.0"},
        {"within_canons", "false"},
        {"nearest", "null"}}},
  };
  const TzdataZoneClock clock;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string json =
        sky_answer_json({seconds_at(c.ut), c.place, c.zone}, published_canons(), clock);
    EXPECT_EQ(json.find('\n'), std::string::npos);
    const Leaves leaves(json);
    // The top level has the same keys whatever the moment or place: parts that do not apply are
    // null instead of being left out, as "nearest" and "hands" are after the canons.
    EXPECT_EQ(leaves.keys(""),
              (std::vector<std::string>{"at", "place", "zone", "within_canons", "clock", "days",
                                        "nearest", "next_seen", "view", "shadow", "hands"}));
    // The same two numbers are expected in every case, whether or not an eclipse is near.
    EXPECT_EQ(leaves["days.near"], "20");
    EXPECT_EQ(leaves["days.right"], "1");
    // A filled "hands" gives "(absent)" here and so passes this condition. A key missing
    // altogether has already failed the list above.
    if (leaves["hands"] != "null") {
      EXPECT_EQ(leaves.keys("hands"),
                (std::vector<std::string>{"clock", "real", "difference", "equation_of_time_minutes",
                                          "moon_hours", "syzygy"}));
      for (const char* angles : {"hands.clock", "hands.real"}) {
        EXPECT_EQ(leaves.keys(angles), (std::vector<std::string>{"sun", "moon", "dragon"}));
      }
      EXPECT_EQ(leaves.keys("hands.difference"),
                (std::vector<std::string>{"sun", "moon", "dragon", "moon_lag"}));
    }
    if (leaves["view"] != "null") {
      // The family decides the shape of the view. A solar one gives altitude and azimuth with the
      // Sun, and its Moon has only radius and position; a lunar one has no Sun and gives them with
      // the Moon.
      const bool solar = leaves["view.family"] == R"("solar")";
      EXPECT_EQ(leaves.keys("view"),
                solar ? (std::vector<std::string>{"family", "at", "shown", "phase", "sun", "moon",
                                                  "magnitude", "obscuration", "percent", "horizon"})
                      : (std::vector<std::string>{"family", "at", "shown", "phase", "moon", "umbra",
                                                  "penumbra", "umbral_magnitude",
                                                  "penumbral_magnitude", "horizon"}));
      EXPECT_EQ(leaves.keys("view.moon"),
                solar ? (std::vector<std::string>{"radius", "x", "y"})
                      : (std::vector<std::string>{"radius", "x", "y", "altitude", "azimuth"}));
      if (solar) {
        EXPECT_EQ(leaves.keys("view.sun"),
                  (std::vector<std::string>{"radius", "altitude", "azimuth"}));
      }
    }
    // Both eclipses share one shape, so one set of checks serves them; either can be null on its
    // own.
    for (const char* eclipse : {"nearest", "next_seen"}) {
      if (leaves[eclipse] == "null") continue;
      EXPECT_EQ(
          leaves.keys(eclipse),
          (std::vector<std::string>{"catalogue", "family", "type", "greatest", "seen", "not_seen",
                                    "magnitude", "obscuration", "percent", "local_greatest",
                                    "altitude", "clock", "contacts", "duration", "global"}));
      EXPECT_EQ(leaves.keys(std::string(eclipse) + ".greatest"),
                (std::vector<std::string>{"ut", "julian_date", "local", "minute"}));
      EXPECT_EQ(leaves.keys(std::string(eclipse) + ".greatest.minute"),
                (std::vector<std::string>{"ut", "julian_date", "local"}));
      const bool solar = leaves[std::string(eclipse) + ".family"] == R"("solar")";
      const std::string contacts = std::string(eclipse) + ".contacts";
      // Contacts are null as a whole where nothing of the eclipse can be seen, as at the South
      // Pole in 2015.
      if (leaves[contacts] != "null") {
        EXPECT_EQ(leaves.keys(contacts),
                  solar ? (std::vector<std::string>{"c1", "c2", "c3", "c4"})
                        : (std::vector<std::string>{"p1", "u1", "u2", "u3", "u4", "p4"}));
        // Only the first contact stands for the shape of all, because later ones can be null: New
        // York in 2024 has no c2 and c3, its eclipse being partial there.
        const std::string first = contacts + (solar ? ".c1" : ".p1");
        EXPECT_EQ(leaves.keys(first), (std::vector<std::string>{"ut", "julian_date", "local",
                                                                "minute", "altitude", "azimuth"}));
      }
      EXPECT_EQ(leaves.keys(std::string(eclipse) + ".global"),
                solar ? (std::vector<std::string>{"gamma", "magnitude", "point", "path_width",
                                                  "central_duration"})
                      : (std::vector<std::string>{"gamma", "penumbral_magnitude",
                                                  "umbral_magnitude", "sublunar"}));
    }
    for (const Expect& e : c.expect) {
      const std::string token = leaves[e.path];
      if (e.token[0] == '<' || e.token[0] == '>') {
        // stod throws on "null", so this has to stop the test first. It leaves the whole test, and
        // the cases after this one do not run.
        ASSERT_NE(token, "null") << e.path;
        const double value = std::stod(token);
        // Zero satisfies neither sign, and a token such as "-0.0000" counts as zero here too.
        EXPECT_TRUE(e.token[0] == '<' ? value < 0 : value > 0) << e.path << " " << token;
      } else {
        // The whole answer goes into the message, so a failure can be judged without running the
        // case again.
        EXPECT_EQ(token, e.token) << e.path << " in " << json;
      }
    }
  }
}

// Checks how values are written, not what they are: the decimals of each kind of number, the span
// of the zone's legal time, and an answer at a pole that does not depend on the longitude given.
TEST(SkyAnswer, NumbersToTheirPrecisionAndThePoleAlike) {
  const TzdataZoneClock clock;
  const std::string json = sky_answer_json(
      {seconds_at("2024-04-08T18:17"), Place{40.71, -74.01, 10.26}, "America/New_York"},
      published_canons(), clock);
  const Leaves leaves(json);
  EXPECT_EQ(leaves["place.latitude"], "40.7100");
  // Heights get one decimal, so 10.26 is rounded to 10.3, while latitudes get four.
  EXPECT_EQ(leaves["place.height"], "10.3");
  EXPECT_EQ(leaves["zone.from"], R"("1883-11-18T17:00:00Z")");
  // Local times exist only within the zone's span. In the table above, 1560 lies before the start
  // of Europe/Berlin and 3000 after the end in 2100, and both have a null local time.
  EXPECT_EQ(leaves["zone.until"], R"("2100-01-01T00:00:00Z")");
  for (const char* path : {"nearest.magnitude", "nearest.obscuration", "nearest.altitude",
                           "view.sun.radius", "view.moon.x", "view.magnitude", "view.horizon"}) {
    const std::string token = leaves[path];
    // Five characters from the dot on are the dot and four decimals: "0.9107" has six characters
    // with the dot at index 1, and 6 - 1 = 5.
    EXPECT_EQ(token.size() - token.find('.'), 5u) << path << " " << token;
  }
  // The opening quote, ten characters of date, the T and eight of time make 20, so the rest is the
  // offset from UT and the closing quote.
  EXPECT_EQ(leaves["nearest.local_greatest.local"].substr(20), R"(-04:00")");
  // At a pole every longitude is the same place.
  const auto pole = [&](double longitude) {
    std::string answer = sky_answer_json(
        {seconds_at("2015-03-20T09:45"), Place{90, longitude, 0}, ""}, published_canons(), clock);
    // The answer repeats the longitude it was asked for, which would make the texts differ. The
    // cut runs from that key up to the comma before "height", so it depends on height coming right
    // after longitude.
    return answer.erase(answer.find("\"longitude\""),
                        answer.find(",\"height\"") - answer.find("\"longitude\""));
  };
  // All that is left of the two answers is compared as text, so a local time, azimuth or contact
  // that followed the longitude would show.
  EXPECT_EQ(pole(0), pole(180));
  EXPECT_EQ(pole(0), pole(-73.5));
}

// An unknown zone name is no error: the answer still comes, with a null zone and null local times,
// as for an empty name.
TEST(SkyAnswer, AZoneTheDatabaseDoesNotKnowIsUtAlone) {
  const TzdataZoneClock clock;
  const Leaves leaves(sky_answer_json(
      {seconds_at("2015-04-04T12:00"), kUlmTownHall, "Nope/Nowhere"}, published_canons(), clock));
  EXPECT_EQ(leaves["zone"], "null");
  EXPECT_EQ(leaves["nearest.greatest.local"], "null");
}

}  // namespace
}  // namespace ulm
