// Conventions of the language table that a reader notices when they break: French
// spacing before tall marks (in the table and on the browser page), full-width
// marks in Japanese and Chinese, one name per item in each language, words a
// language's texts avoid, and no row that no screen or message uses.
#include <cctype>
#include <filesystem>
#include <map>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "state/state_fixture.h"

namespace fs = std::filesystem;

namespace {

using zvtest::StateTest;

const int kFrench = 2, kJapanese = 7, kChinese = 9;

struct Entry {
  std::string where;
  int language;
  const std::string* text;
};

std::vector<Entry> AllEntries() {
  std::vector<Entry> entries;
  auto add = [&](const std::string& where, const std::vector<std::string>& row) {
    for (size_t i = 0; i < row.size(); ++i) entries.push_back({where, static_cast<int>(i), &row[i]});
  };
  for (const AllLanguages::RowView& row : AllLanguages::Rows()) {
    if (row.nested) {
      for (size_t item = 0; item < row.nested->size(); ++item)
        add(std::string(row.key) + " item " + std::to_string(item + 1), (*row.nested)[item]);
    } else {
      add(row.key, *row.row);
    }
  }
  return entries;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const fs::path& SourceRoot() {
  static const fs::path root = fs::path(ZV_CONTENT_DIR).parent_path();
  return root;
}

// The French notices of the browser page: the `fr:` entries of its text table.
std::vector<std::string> PageFrenchTexts() {
  std::vector<std::string> texts;
  const std::string page = ReadFile(SourceRoot() / "web" / "index.html");
  const std::regex entry(R"re(\bfr: "([^"]*)")re");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), entry); it != std::sregex_iterator(); ++it)
    texts.push_back((*it)[1]);
  return texts;
}

// The code points of UTF-8 text, each with the byte where it starts.
std::vector<std::pair<char32_t, size_t>> CodePoints(const std::string& s) {
  std::vector<std::pair<char32_t, size_t>> out;
  for (size_t at = 0; at < s.size();) {
    const unsigned char lead = static_cast<unsigned char>(s[at]);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra && at + i < s.size(); ++i) c = (c << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3F);
    out.push_back({c, at});
    at += 1 + extra;
  }
  return out;
}

bool KanaOrHan(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF);
}

// Whether `word` stands in `text` as a whole identifier.
bool HasWord(const std::string& text, const std::string& word) {
  auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || !part(text[at - 1])) && (end == text.size() || !part(text[end]))) return true;
  }
  return false;
}

class TextConventionsTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    std::string error;
    ASSERT_TRUE(AllLanguages::Load(error)) << error;
  }
};

// French sets "?", "!", ":" and ";" off with a no-break space (U+00A0), so a line never starts with one.
TEST_F(TextConventionsTest, FrenchPutsANoBreakSpaceBeforeEveryTallMark) {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const Entry& e : AllEntries())
    if (e.language == kFrench) texts.push_back({e.where, *e.text});
  const std::vector<std::string> page = PageFrenchTexts();
  ASSERT_GE(page.size(), 4u) << "the page's four notices";
  for (const std::string& text : page) texts.push_back({"web/index.html", text});
  const std::string noBreak = "\u00a0";
  for (const auto& [where, text] : texts) {
    for (size_t at = text.find_first_of("?!:;"); at != std::string::npos; at = text.find_first_of("?!:;", at + 1)) {
      const bool spaced = at >= 2 && text.compare(at - 2, 2, noBreak) == 0;
      EXPECT_TRUE(spaced) << where << ": \"" << text.substr(at >= 12 ? at - 12 : 0, 14) << "\" in " << text;
    }
  }
}

// Japanese and Chinese write their own full-width marks after their script, and no lone dash.
TEST_F(TextConventionsTest, JapaneseAndChineseUseFullWidthMarks) {
  for (const Entry& e : AllEntries()) {
    if (e.language != kJapanese && e.language != kChinese) continue;
    const std::string& text = *e.text;
    const auto points = CodePoints(text);
    for (size_t i = 1; i < points.size(); ++i) {
      const char32_t c = points[i].first;
      if (c != ':' && c != ';' && c != '!' && c != ',' && c != '?') continue;
      if (c == '?' && e.where == "playWinXTimes") continue;  // the number's place, not a question
      EXPECT_FALSE(KanaOrHan(points[i - 1].first))
          << e.where << " " << AllLanguages::listLangShort[e.language] << ": half-width '" << static_cast<char>(c)
          << "' in " << text;
    }
    EXPECT_EQ(text.find(" — "), std::string::npos)
        << e.where << " " << AllLanguages::listLangShort[e.language] << ": a lone dash in " << text;
  }
}

// An item the shop sells and the mystery box gives is called the same in both, in every language.
TEST_F(TextConventionsTest, EachItemHasOneNameInEachLanguage) {
  struct Same {
    const char* what;
    const std::vector<std::string>* a;
    const std::vector<std::string>* b;
  };
  const Same pairs[] = {
      {"score booster", &AllLanguages::shopScoreBooster, &AllLanguages::otherNameItemBonus[4]},
      {"head start", &AllLanguages::shopHeadStart, &AllLanguages::otherNameItemBonus[3]},
      {"hoverboard in the shop and the box", &AllLanguages::shopHoverboard, &AllLanguages::otherNameItemBonus[2]},
      {"hoverboard in the shop and the boards page", &AllLanguages::shopHoverboard, &AllLanguages::heroHoverboard},
  };
  for (const Same& p : pairs)
    for (int i = 0; i < AllLanguages::kLanguageCount; ++i)
      EXPECT_EQ((*p.a)[i], (*p.b)[i]) << p.what << " " << AllLanguages::listLangShort[i];
}

// Words that break a language's own choices: its register, its terms, its punctuation.
TEST_F(TextConventionsTest, NoTextUsesAWordItsLanguageAvoids) {
  struct Avoided {
    const char* code;
    const char* word;
    const char* why;
  };
  const Avoided avoided[] = {
      {"EN", "Click", "a phone is tapped"},
      {"EN", "click", "a phone is tapped"},
      {"RU", "Нажми ", "the game addresses the player as «вы»"},
      {"FR", "’", "the French texts write the straight apostrophe"},
      {"ES", "Pulsa", "the Spanish texts say «Toca»"},
      {"SA", "انقر", "a phone is pressed (اضغط), not clicked"},
      {"KR", "(는)", "the particle after the game's fixed name is 은"},
      {"CN", "滑板", "the boards are called Hoverboard"},
      {"VN", "ván trượt", "the boards are called ván bay"},
  };
  for (const Avoided& a : avoided) {
    const auto& codes = AllLanguages::listLangShort;
    const int language = static_cast<int>(std::find(codes.begin(), codes.end(), a.code) - codes.begin());
    ASSERT_LT(language, AllLanguages::kLanguageCount) << a.code;
    for (const Entry& e : AllEntries()) {
      if (e.language != language) continue;
      EXPECT_EQ(e.text->find(a.word), std::string::npos)
          << e.where << " " << a.code << " has \"" << a.word << "\" (" << a.why << "): " << *e.text;
    }
  }
}

// Every row is shown by some screen or sent in some message: its key appears in
// the game's code or content. The few kept without a use say why.
TEST_F(TextConventionsTest, EveryRowIsUsedByTheGame) {
  const std::map<std::string, std::string> kept = {
      {"menuWaitMoment", "waits show menuPleaseWait or topLoading; a third wait text would say the same"},
      {"menuSpeedJump", "the jump's speed is the game's rule, not a setting"},
      {"menuTitleInvite", "the invite dialog is titled menuInvite and its menu button is an icon"},
      {"playWinTop", "a head-to-head race's result; rivals here are scores to beat"},
      {"playLoseTop", "a head-to-head race's result; rivals here are scores to beat"},
      {"playWinDown", "a head-to-head race's result; rivals here are scores to beat"},
      {"playLoseDown", "a head-to-head race's result; rivals here are scores to beat"},
      {"playYouWin", "a head-to-head race's result; rivals here are scores to beat"},
      {"playYouLose", "a head-to-head race's result; rivals here are scores to beat"},
      {"playWinXTimes", "a head-to-head race's result; rivals here are scores to beat"},
      {"playCoins", "coin amounts are drawn beside the coin icon, not with a word"},
      {"playUseHoverboard", "the first-run tutorial teaches the four swipes only"},
      {"playUseHoverbike", "the first-run tutorial teaches the four swipes only"},
  };
  // Every source and content file but the table itself and its list of rows.
  std::string corpus;
  const fs::path root = SourceRoot();
  for (const fs::path& folder : {root / "src", root / "content"}) {
    for (const auto& file : fs::recursive_directory_iterator(folder)) {
      if (!file.is_regular_file()) continue;
      const fs::path& p = file.path();
      if (p.parent_path() == root / "content" / "lang" || p == root / "src" / "localisation" / "language_rows.inc")
        continue;
      const std::string ext = p.extension().string();
      if (ext == ".cpp" || ext == ".h" || ext == ".inc" || ext == ".json") corpus += ReadFile(p) + "\n";
    }
  }
  ASSERT_GT(corpus.size(), 100000u);
  std::set<std::string> rows;
  std::vector<std::string> unused;
  for (const AllLanguages::RowView& row : AllLanguages::Rows()) {
    rows.insert(row.key);
    const bool used = HasWord(corpus, row.key);
    if (!used && !kept.count(row.key)) unused.push_back(row.key);
    if (used && kept.count(row.key)) ADD_FAILURE() << row.key << " is used now: take it off the kept list";
  }
  for (const auto& [key, why] : kept) EXPECT_TRUE(rows.count(key)) << key << " is not a row";
  std::string list;
  for (const std::string& key : unused) list += " " + key;
  EXPECT_TRUE(unused.empty()) << "rows no screen or message uses:" << list;
}

}  // namespace
