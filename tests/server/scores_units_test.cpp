// The service's own building blocks: SHA-256 against the published test vectors,
// the display-name and field checks, the shapes of the random identifiers, and
// where a request ends as its bytes arrive.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "checks.h"
#include "framing.h"
#include "secrets.h"
#include "sha256.h"

namespace {

TEST(Sha256, MatchesThePublishedVectors) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first padding block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
       "nopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      // Exactly one block of message: the padding goes to a block of its own.
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.size());
    EXPECT_EQ(scores::Sha256Hex(c.input), c.digest);
  }
}

TEST(Checks, DisplayNamesAreShortWellFormedTextWithoutControls) {
  struct Case {
    std::string name;
    bool accepted;
  };
  const Case cases[] = {
      {"Ana", true},
      {"x", true},
      {std::string(24, 'n'), true},
      {std::string(25, 'n'), false},
      {"", true},  // a player without a name
      // 24 characters of two, three and four bytes each count as 24, not as their bytes.
      {[] { std::string s; for (int i = 0; i < 24; ++i) s += "\xC3\xA9"; return s; }(), true},
      {[] { std::string s; for (int i = 0; i < 24; ++i) s += "\xE6\x97\xA5"; return s; }(), true},
      {[] { std::string s; for (int i = 0; i < 24; ++i) s += "\xF0\x9F\x8F\x83"; return s; }(), true},
      {[] { std::string s; for (int i = 0; i < 25; ++i) s += "\xE6\x97\xA5"; return s; }(), false},
      {"Ana\nBob", false},
      {"tab\there", false},
      {std::string("nul\0x", 5), false},
      {"del\x7F", false},
      {"c1\xC2\x85", false},            // U+0085, a C1 control
      {"\xC3\x28", false},              // a lead byte without its continuation
      {"\xA9", false},                  // a lone continuation byte
      {"\xC0\xAF", false},              // overlong '/'
      {"\xE0\x80\xAF", false},          // overlong, three bytes
      {"\xED\xA0\x80", false},          // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", false},      // past U+10FFFF
      {"end\xE6\x97", false},           // cut off at the end
      {"\xD8\xB9\xD9\x84\xD9\x8A", true},  // Arabic
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.name));
    EXPECT_EQ(scores::IsDisplayName(c.name), c.accepted);
  }
}

TEST(Checks, CountriesBoardsAndFriendCodes) {
  EXPECT_TRUE(scores::IsCountry(""));
  EXPECT_TRUE(scores::IsCountry("DE"));
  for (const char* bad : {"de", "D", "DEU", "D1", "é"}) EXPECT_FALSE(scores::IsCountry(bad)) << bad;
  EXPECT_TRUE(scores::IsBoard("world"));
  EXPECT_TRUE(scores::IsBoard("BR"));
  for (const char* bad : {"", "World", "br", "EUR"}) EXPECT_FALSE(scores::IsBoard(bad)) << bad;
  EXPECT_TRUE(scores::IsFriendCode("AB23CD45"));
  for (const char* bad : {"AB23CD4", "AB23CD456", "AB23CD40", "AB23CD4I", "ab23cd45", "AB23,D45"})
    EXPECT_FALSE(scores::IsFriendCode(bad)) << bad;
}

TEST(Secrets, IdentifiersHaveTheirShapesAndDoNotRepeat) {
  std::set<std::string> tokens, codes;
  for (int i = 0; i < 200; ++i) {
    std::string token = scores::NewToken(), code = scores::NewFriendCode(), id = scores::NewPlayerId();
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(scores::IsFriendCode(code)) << code;
    tokens.insert(token);
    codes.insert(code);
  }
  EXPECT_EQ(tokens.size(), 200u);
  EXPECT_EQ(codes.size(), 200u);
}

// A request arriving a byte at a time is never refused nor taken for whole before
// its last byte, and a request sent behind it is not part of it.
TEST(Framing, ARequestEndsAtItsLastByteHoweverItArrives) {
  const char* requests[] = {
      "GET /v1/top HTTP/1.1\r\nHost: a\r\n\r\n",
      "POST /v1/players HTTP/1.1\r\ncontent-length: 7\r\n\r\n{\"a\":1}",
      "POST /v1/players HTTP/1.1\r\nTransfer-Encoding: Chunked\r\n\r\n3;x=y\r\n{\"a\r\n4\r\n\":1}\r\n0\r\nTrailer: t\r\n\r\n",
      "PUT /v1/players/me HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n{}",
  };
  const std::string next = "GET /v1/health HTTP/1.1\r\n\r\n";
  for (std::string request : requests) {
    SCOPED_TRACE(request);
    for (std::size_t n = 0; n < request.size(); ++n)
      ASSERT_EQ(scores::FrameRequest(std::string_view(request).substr(0, n), {}).kind, scores::Framing::incomplete) << n;
    for (const std::string& bytes : {request, request + next}) {
      scores::Framing f = scores::FrameRequest(bytes, {});
      EXPECT_EQ(f.kind, scores::Framing::complete);
      EXPECT_EQ(f.length, request.size());
    }
  }
}

}  // namespace
