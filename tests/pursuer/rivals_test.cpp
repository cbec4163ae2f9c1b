// The rivals' side of the game without a service: the geocoding answer walk
// against small XML answers, the geocoding path, and the rival lists made from
// a board (only players above the best, best first, the player never their own rival).
#include <gtest/gtest.h>

#include "pursuer/geocode_answer.h"
#include "pursuer/load_list_enemy.h"
#include "pursuer/score_service.h"
#include "state/modules.h"

namespace {

// Feeds literal input to functions that answer at once and compares the results, so neither a
// server nor a frame loop is needed. The geocoding functions take their input as arguments and
// return text. FillLists and SetAddress instead leave their results in state shared by the whole
// process, the static lists of Modules and the one ScoreService. The tests that use those two
// therefore reset that state before filling it.
TEST(GeocodeAnswer, WalksTheAnswerForTheCountry) {
  struct Case {
    const char* what;
    const char* xml;
    const char* code;
  };
  // An empty code means that no country was found. In the "last short name" row the candidate is
  // first XX, then fr replaces it; the country type ends the walk there, so YY is never considered
  // and fr comes back in capitals as FR.
  const Case cases[] = {
      {"a city answer", R"(<GeocodeResponse><status>OK</status><result>
         <address_component><long_name>Berlin</long_name><short_name>Berlin</short_name><type>locality</type></address_component>
         <address_component><long_name>Germany</long_name><short_name>DE</short_name><type>country</type><type>political</type></address_component>
         </result></GeocodeResponse>)",
       "DE"},
      {"status not OK", R"(<GeocodeResponse><status>ZERO_RESULTS</status><result>
         <address_component><short_name>DE</short_name><type>country</type></address_component></result></GeocodeResponse>)",
       ""},
      {"no country component", R"(<GeocodeResponse><status>OK</status><result>
         <address_component><short_name>Berlin</short_name><type>locality</type></address_component></result></GeocodeResponse>)",
       ""},
      {"the last short name before the country type wins", R"(<GeocodeResponse><status>OK</status><result>
         <address_component><short_name>XX</short_name><short_name>fr</short_name><type>country</type><short_name>YY</short_name></address_component>
         </result></GeocodeResponse>)",
       "FR"},
      {"the walk stops at the first country component", R"(<GeocodeResponse><status>OK</status><result>
         <address_component><short_name>PT</short_name><type>country</type></address_component>
         <address_component><short_name>ES</short_name><type>country</type></address_component></result></GeocodeResponse>)",
       "PT"},
      {"only the first result is walked", R"(<GeocodeResponse><status>OK</status>
         <result><address_component><short_name>Rome</short_name><type>locality</type></address_component></result>
         <result><address_component><short_name>IT</short_name><type>country</type></address_component></result></GeocodeResponse>)",
       ""},
      {"a country type whose candidate is not a code", R"(<GeocodeResponse><status>OK</status><result>
         <address_component><short_name>Deutschland</short_name><type>country</type></address_component></result></GeocodeResponse>)",
       ""},
      {"not XML", "<GeocodeResponse><status>OK", ""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CountryFromGeocodeAnswer(c.xml), c.code) << c.what;
}

// An empty or refused key drops the whole "&key=" part rather than leaving it blank or escaping
// it.
TEST(GeocodeAnswer, PathCarriesFloatTextAndOnlyAPlainKey) {
  // The float nearest to 52.52 is about 52.5200005, so the text has to be the short float form;
  // printing the widened double in full would show the tail.
  EXPECT_EQ(GeocodePath(52.52f, 13.405f, ""), "/maps/api/geocode/xml?latlng=52.52,13.405&sensor=true");
  // 151.2093 has seven significant digits; the usual six-digit stream output would cut it to
  // 151.209.
  EXPECT_EQ(GeocodePath(-33.8688f, 151.2093f, "abc_1-2"),
            "/maps/api/geocode/xml?latlng=-33.8688,151.2093&sensor=true&key=abc_1-2");
  // A key that could add to the query is not sent.
  EXPECT_EQ(GeocodePath(1, 2, "k&x=1"), "/maps/api/geocode/xml?latlng=1,2&sensor=true");
}

TEST(RivalLists, OnlyPlayersAboveTheBestBestFirst) {
  Modules::ResetForTests();
  auto entry = [](const char* name, float score, const char* code) {
    ScoreEntry e;
    e.name = name;
    e.score = score;
    e.friendCode = code;
    e.character = 99;  // no such character: the plain avatar
    return e;
  };
  // With a best of 1000, Low (900) is below and Same (1000) only equals it, so both drop out. Me
  // (4000) is above but carries the player's own code. Near and Top remain, and they are listed in
  // the reverse of their board order because the result is sorted by score.
  const std::vector<ScoreEntry> board = {entry("Low", 900, "AAAAAAAA"), entry("Top", 5000, "BBBBBBBB"),
                                         entry("Me", 4000, "MMMMMMMM"), entry("Near", 1200, "CCCCCCCC"),
                                         entry("Same", 1000, "DDDDDDDD")};
  LoadListEnemy::FillLists(board, 1000, "MMMMMMMM");
  // The three lists run in parallel: index 0 is Top in each of them, index 1 is Near.
  EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Top", "Near"}));
  EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{5000, 1200}));
  EXPECT_EQ(Modules::fbAvatarEnemy, (std::vector<std::string>{"avatar", "avatar"}));
  // An empty board has to clear what the first call filled in, or the old rivals would stay.
  LoadListEnemy::FillLists({}, 1000, "");
  EXPECT_TRUE(Modules::fbHighScore.empty());
}

TEST(ScoreServiceRules, CodesCountriesAndAddresses) {
  EXPECT_TRUE(ScoreService::IsFriendCode("AB23CD45"));
  // A code has exactly eight characters, and small letters are refused, not converted. The letter
  // O and the digit 1 are outside the alphabet.
  for (const char* bad : {"AB23CD4", "AB23CD456", "ab23cd45", "AB23CD4O", "AB23CD41", "AB23,D45", ""})
    EXPECT_FALSE(ScoreService::IsFriendCode(bad)) << bad;
  EXPECT_EQ(ScoreService::ServiceCountry("DE"), "DE");
  // Anything but a two-letter code in capitals is turned into an empty string, including "Null",
  // which the game saves when it has no country.
  for (const char* unknown : {"Null", "de", "", "D", "DEU"}) EXPECT_EQ(ScoreService::ServiceCountry(unknown), "") << unknown;
  ScoreService::ResetForTests();
  std::string error;
  // The trailing slash is dropped, so a path that begins with a slash can be appended directly.
  EXPECT_TRUE(ScoreService::Get().SetAddress("http://127.0.0.1:8787/", error));
  EXPECT_EQ(ScoreService::Get().address(), "http://127.0.0.1:8787");
  EXPECT_FALSE(ScoreService::Get().SetAddress("ftp://example.org", error));
  EXPECT_NE(error.find("http"), std::string::npos);
  ScoreService::ResetForTests();
  EXPECT_FALSE(ScoreService::Get().online());
}

}  // namespace
