// Sentences for sharing (see share_texts.h).
#include "localisation/share_texts.h"

#include "localisation/all_languages.h"

namespace share_texts {

namespace {

// The first or last code point of UTF-8 text (0 for empty text).
char32_t Decode(const std::string& s, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(s[at]);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra && at + i < s.size(); ++i) c = (c << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3F);
  return c;
}
char32_t First(const std::string& s) { return s.empty() ? 0 : Decode(s, 0); }
char32_t Last(const std::string& s) {
  if (s.empty()) return 0;
  size_t at = s.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
  return Decode(s, at);
}

// Kana, Han and the full-width marks: written with no spaces between words.
bool Unspaced(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}
bool Hangul(char32_t c) {
  return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

const std::string& Entry(const std::vector<std::string>& row, int language) {
  static const std::string empty;
  if (row.empty()) return empty;
  return language >= 0 && language < static_cast<int>(row.size()) ? row[language] : row[0];
}

}  // namespace

std::string ScoreSentence(int language, long long score) {
  const std::string& start = Entry(AllLanguages::menuInforStart, language);
  const std::string& end = Entry(AllLanguages::menuInforEnd, language);
  std::string text = start;
  if (!start.empty() && !Unspaced(Last(start))) text += ' ';
  text += std::to_string(score);
  // A number takes its counter with no space in Korean as in Japanese and Chinese.
  if (!end.empty() && !Unspaced(First(end)) && !Hangul(First(end))) text += ' ';
  return text + end;
}

std::string Invitation(int language) {
  return JoinSentences(Entry(AllLanguages::menuMessageInvite, language),
                       Entry(AllLanguages::menuInforDetail, language));
}

std::string JoinSentences(const std::string& first, const std::string& second) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  return Unspaced(Last(first)) ? first + second : first + " " + second;
}

std::string WithLink(const std::string& text, const std::string& link) {
  return link.empty() ? text : text + "\n" + link;
}

}  // namespace share_texts
