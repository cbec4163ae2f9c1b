// The language table: the shipped file loads, every entry keeps the English
// entry's colour tags and line breaks and draws with its language's font, built
// rows are filled in, and a damaged file is refused with the key and language.
#include <fstream>

#include "platform/ui/text.h"
#include "state/state_fixture.h"

namespace {

using zvtest::StateTest;

// Every text of the table with where it comes from.
struct Entry {
  // For messages only: the row's key, with the item number added for nested rows.
  std::string where;
  // The column in the row, which is also the index into listLangShort and the font lists.
  int language;
  // Both pointers lead into the table's own rows, so entries are to be used before the table is
  // loaded again.
  const std::string* text;
  const std::string* english;
};

// Flattens plain and nested rows into one list, so that the tests can check each text with a
// single loop. Column 0 is English, which makes the English entry its own reference.
std::vector<Entry> AllEntries() {
  std::vector<Entry> entries;
  auto add = [&](const std::string& where, const std::vector<std::string>& row) {
    for (size_t i = 0; i < row.size(); ++i)
      entries.push_back({where, static_cast<int>(i), &row[i], &row[0]});
  };
  for (const AllLanguages::RowView& row : AllLanguages::Rows()) {
    if (row.nested) {
      // Items are numbered from 1 in the message, so index 0 of a nested row reads "item 1".
      for (size_t item = 0; item < row.nested->size(); ++item)
        add(std::string(row.key) + " item " + std::to_string(item + 1), (*row.nested)[item]);
    } else {
      add(row.key, *row.row);
    }
  }
  return entries;
}

// Every <color=...> and </color> tag, in order.
std::vector<std::string> ColourTags(const std::string& text) {
  std::vector<std::string> tags;
  // Each search resumes one character after the last '<'. A '<' that is never closed ends the scan
  // with the tags found so far.
  for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    const size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    std::string tag = text.substr(at, end - at + 1);
    // Other tags are passed over. "use <color=lime>HOVERBOARD</color>" gives "<color=lime>" and
    // "</color>", with the colour kept so that a changed colour shows as a difference.
    if (tag.rfind("<color", 0) == 0 || tag == "</color>") tags.push_back(tag);
  }
  return tags;
}

class AllLanguagesTest : public StateTest {
 protected:
  // Loads the shipped table afresh for each test of this class. A failed ASSERT here keeps the
  // test body from running, so no test reads a table that did not load.
  void SetUp() override {
    StateTest::SetUp();
    std::string error;
    ASSERT_TRUE(AllLanguages::Load(error)) << error;
  }
};

// Looks first at the shape of the rows and then at the texts one by one. The EXPECT checks let the
// loop go on, so one run reports each faulty entry with its key and language code.
TEST_F(AllLanguagesTest, EveryRowHasElevenTextsWithTheEnglishTagsAndLineBreaks) {
  size_t rows = 0;
  for (const AllLanguages::RowView& row : AllLanguages::Rows()) {
    ++rows;
    if (row.nested) {
      EXPECT_EQ(row.nested->size(), static_cast<size_t>(row.items)) << row.key;
      for (const auto& item : *row.nested) EXPECT_EQ(item.size(), 11u) << row.key;
    } else {
      EXPECT_EQ(row.row->size(), 11u) << row.key;
    }
  }
  EXPECT_EQ(rows, 163u);
  const std::vector<Entry> entries = AllEntries();
  EXPECT_EQ(entries.size(), (142 + 5 + 7 + 10 + 5 + 5 + 6 + 5 + 6) * 11u);
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.where + " " + AllLanguages::listLangShort[e.language]);
    EXPECT_FALSE(e.text->empty());
    // The lists are compared in order, so a tag that is missing, extra, recoloured or moved past
    // another one fails, while the words between the tags are free to differ.
    EXPECT_EQ(ColourTags(*e.text), ColourTags(*e.english));
    EXPECT_EQ(std::count(e.text->begin(), e.text->end(), '\n'), std::count(e.english->begin(), e.english->end(), '\n'));
    EXPECT_EQ(e.text->find('{'), std::string::npos);  // no placeholder left
  }
  for (const std::string& text : AllLanguages::playWinXTimes) EXPECT_EQ(std::count(text.begin(), text.end(), '?'), 1);
}

// Each text is tried in both fonts of its language, since either list may be used to draw it: list
// A in bold, list B in regular weight.
TEST_F(AllLanguagesTest, EveryTextDrawsWithItsLanguageFontWithoutEmptyBoxes) {
  zv::TextRenderer& renderer = zv::TextRenderer::Get();
  for (const Entry& e : AllEntries()) {
    for (const std::vector<std::string>* fonts : {&AllLanguages::listFontLangA, &AllLanguages::listFontLangB}) {
      zv::TextStyle style;
      style.font = (*fonts)[e.language];
      // Compared by address, because both lists hold the same font names and their contents could
      // not tell them apart.
      style.bold = fonts == &AllLanguages::listFontLangA;
      EXPECT_TRUE(renderer.CoversAllGlyphs(*e.text, style))
          << e.where << " " << AllLanguages::listLangShort[e.language] << ": " << *e.text;
    }
  }
  // The renderer is shared by the whole program, so the fonts opened here are closed before the
  // next test.
  renderer.CloseFonts();
}

// Pins literal values, so a change to the shipped texts has to be made here as well. Columns
// follow listLangShort, from EN at 0 to VN at 10.
TEST_F(AllLanguagesTest, FixedListsFontsAndSpotTexts) {
  EXPECT_EQ(AllLanguages::gameName, "Zorvane");
  EXPECT_EQ(AllLanguages::listLangShort,
            (std::vector<std::string>{"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"}));
  EXPECT_EQ(AllLanguages::listSupport, std::vector<bool>(11, true));
  EXPECT_EQ(AllLanguages::listLanguage[3], "Deutsch");
  EXPECT_EQ(AllLanguages::listLanguage[6], "العربية");
  EXPECT_EQ(AllLanguages::listLanguage[5], "Português (Brasil)");  // the texts are Brazil's
  EXPECT_EQ(AllLanguages::listFontLangA,
            (std::vector<std::string>{"sans", "sans", "sans", "sans", "sans", "sans", "arabic", "cjk-jp", "cjk-kr",
                                      "cjk-sc", "sans"}));
  EXPECT_EQ(AllLanguages::listFontLangB, AllLanguages::listFontLangA);
  // English entries are the game's own texts as they stand.
  EXPECT_EQ(AllLanguages::menuTapToPlay[0], "Tap to play");
  // A new rival source applies from the next run; nothing needs resetting.
  EXPECT_EQ(AllLanguages::menuCompititor[0], "COMPETITOR\n(from the next run)");
  EXPECT_EQ(AllLanguages::playUseHoverboard[0], "Double tap to\nuse <color=lime>HOVERBOARD</color>");
  EXPECT_EQ(AllLanguages::shopDetailChestbox[0],
            "It is a mystery gift box with random prizes inside, such as coins, keys, hoverboards and more.");
  EXPECT_EQ(AllLanguages::heroInfoHero[0][0],
            "Name: Max\nMale\nEuropean\n14 years old\nHeight: 145 cm\nWeight: 45 kg\nHobbies: Parkour");
  // The head start's description names the head start, in every language.
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(AllLanguages::shopDetailHeadstart[i], AllLanguages::otherInfoItemBonus[3][i]) << i;
    EXPECT_EQ(AllLanguages::shopDetailHeadstart[i].find("HOVERBIKE"), std::string::npos) << i;
    EXPECT_EQ(AllLanguages::shopDetailHeadstart[i].find("XE BAY"), std::string::npos) << i;
  }
  EXPECT_EQ(AllLanguages::heroInfoHero[4][0],
            "Name: Runubis\nOrigin Egypt\nHeight: 150 cm\nWeight: 48 kg\nHobbies: Mystical Adventures");
  EXPECT_EQ(AllLanguages::topNoName[0], "No name");
  // Stops before column 10, because Vietnamese has its own word, checked after the loop.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(AllLanguages::heroHoverboard[i], "HOVERBOARD") << i;
    EXPECT_EQ(AllLanguages::shopHoverboard[i], "HOVERBOARD") << i;
    EXPECT_EQ(AllLanguages::otherNameItemBonus[2][i], "HOVERBOARD") << i;
  }
  EXPECT_EQ(AllLanguages::heroHoverboard[10], "VÁN BAY");
}

// These rows are put together when the table loads, from the game name and
// Modules::coinBonusInvite. The first half checks the table loaded by SetUp, the second loads it
// again with another bonus.
TEST_F(AllLanguagesTest, BuiltRowsTakeTheGameNameAndTheInviteBonusOfTheMoment) {
  EXPECT_EQ(AllLanguages::menuNoteInvite[0],
            "Send out invitations to your friends <color=green>(300 coins/ friend)</color>. The more friends you "
            "invite, the more coins you will get.");
  EXPECT_EQ(AllLanguages::menuInforDetail[0], "Zorvane is a fun, addicting, endless running game.");
  EXPECT_EQ(AllLanguages::menuInforDetail[10], "Zorvane là trò chơi chạy vô tận vui nhộn, hấp dẫn.");
  EXPECT_EQ(AllLanguages::menuInforStart[0], "I scored");
  EXPECT_EQ(AllLanguages::menuInforStart[10], "Tôi đạt được");
  EXPECT_EQ(AllLanguages::menuInforEnd[0], "points in Zorvane. What about you?");
  EXPECT_EQ(AllLanguages::menuInforEnd[10], "điểm trong Zorvane, còn bạn thì sao?");
  // Each language has its own sentences, not the English ones.
  for (int i = 1; i < 11; ++i)
    for (const std::vector<std::string>* row :
         {&AllLanguages::menuInforDetail, &AllLanguages::menuInforStart, &AllLanguages::menuInforEnd})
      EXPECT_NE((*row)[i], (*row)[0]) << AllLanguages::listLangShort[i];
  EXPECT_EQ(AllLanguages::notifiTitle, std::vector<std::string>(11, "Zorvane"));
  for (const std::string& text : AllLanguages::menuNoteInvite) EXPECT_NE(text.find("300"), std::string::npos) << text;

  // The amount has to be set before Load, which writes it into the sentences. After this load each
  // language must show 450.
  Modules::coinBonusInvite = 450;
  std::string error;
  ASSERT_TRUE(AllLanguages::Load(error)) << error;
  for (const std::string& text : AllLanguages::menuNoteInvite) EXPECT_NE(text.find("450"), std::string::npos) << text;
}

// Each case breaks a good table in one way, then checks that loading fails, that the message tells
// where the damage is, and that the texts in use stay as they were.
TEST_F(StateTest, DamagedLanguageFilesAreRefusedWithTheKeyAndLanguage) {
  using nlohmann::json;
  struct Case {
    const char* what;
    // Edits the table in place.
    std::function<void(json&)> damage;
    // Words that must all occur in the error, in any order.
    std::vector<std::string> mentions;
  };
  // Positions count from 0 in the edits but items from 1 in the messages, so index 1 is reported
  // as item 2. Erasing entry 10 drops VN, the last one. Erasing entry 7 moves the later ones up
  // and leaves 10, so the loader sees only a short row and can say no more than "VN (or an earlier
  // entry) missing".
  const std::vector<Case> cases = {
      {"row missing", [](json& t) { t["rows"].erase("menuTapToPlay"); }, {"menuTapToPlay", "missing"}},
      {"entry missing", [](json& t) { t["rows"]["shopTotal"].erase(10); }, {"shopTotal", "VN", "10 entries"}},
      {"entry empty", [](json& t) { t["rows"]["playSaveMe"][3] = ""; }, {"playSaveMe", "DE"}},
      {"entry not a text", [](json& t) { t["rows"]["playSaveMe"][6] = 5; }, {"playSaveMe", "SA"}},
      {"too many entries", [](json& t) { t["rows"]["menuOn"].push_back("x"); }, {"menuOn", "12 entries"}},
      {"nested item missing", [](json& t) { t["nested"]["heroInfoHero"].erase(6); }, {"heroInfoHero", "7"}},
      {"nested entry missing", [](json& t) { t["nested"]["otherInfoItemBonus"][1].erase(7); },
       {"\"otherInfoItemBonus\" item 2", "10 entries", "VN (or an earlier entry) missing"}},
      {"built row missing", [](json& t) { t["built"].erase("notifiTitle"); }, {"notifiTitle"}},
      {"section missing", [](json& t) { t.erase("nested"); }, {"heroInfoHoverboard"}},
      {"codes reordered", [](json& t) { std::swap(t["codes"][1], t["codes"][2]); }, {"codes", "RU"}},
      {"no game name", [](json& t) { t.erase("gameName"); }, {"gameName"}},
      {"support not booleans", [](json& t) { t["support"][0] = 1; }, {"support", "EN"}},
  };
  // Copied, not referenced, so that it keeps the old texts even if a load were to replace them.
  const std::vector<std::string> before = AllLanguages::menuTapToPlay;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new table for each case, so the damage of one does not carry over to the next.
    json table = zvtest::SyntheticLanguageTable();
    // Marks the table with a text that differs from the one in use. If the loader stored rows
    // before it had checked the whole file, this word would show up in menuTapToPlay and fail the
    // last check of the loop.
    table["rows"]["menuTapToPlay"][0] = "changed";
    c.damage(table);
    std::string error;
    EXPECT_FALSE(LoadLanguages(table, error));
    EXPECT_NE(error.find("languages.json"), std::string::npos) << error;
    for (const std::string& word : c.mentions) EXPECT_NE(error.find(word), std::string::npos) << error;
    EXPECT_EQ(AllLanguages::menuTapToPlay, before);  // nothing of a refused file is used
  }
  std::string error;
  const std::filesystem::path broken = dir() / "broken.json";
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // LoadFile opens the file. The array and the object are left open, which makes it invalid JSON.
  std::ofstream(broken) << "{\"rows\": [";
  EXPECT_FALSE(AllLanguages::LoadFile(broken.string(), error));
  EXPECT_NE(error.find("broken.json"), std::string::npos);
  // A file that does not exist is refused in the same way. `error` is reused, but the message
  // about broken.json cannot satisfy the check for absent.json.
  EXPECT_FALSE(AllLanguages::LoadFile((dir() / "absent.json").string(), error));
  EXPECT_NE(error.find("absent.json"), std::string::npos);
}

}  // namespace
