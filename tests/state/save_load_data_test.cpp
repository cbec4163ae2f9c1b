// The checked store: round trips, every way a value reads as absent, the shift
// list, the device key and the configured default key.
#include <set>

#include "state/state_fixture.h"

namespace {

using zvtest::StateTest;

class SaveLoadDataTest : public StateTest {};

TEST_F(SaveLoadDataTest, AlphabetHasTheSixtySevenCharactersOnce) {
  const std::string expected = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;-.,/";
  std::set<std::string> seen(SaveLoadData::banKyTu.begin(), SaveLoadData::banKyTu.end());
  EXPECT_EQ(SaveLoadData::banKyTu.size(), 67u);
  EXPECT_EQ(seen.size(), 67u);
  for (char c : expected) EXPECT_TRUE(seen.count(std::string(1, c))) << c;
}

TEST_F(SaveLoadDataTest, CheckedValueRoundTripsThroughTheFile) {
  SaveLoadData::SaveData("SaveCoin", "1234", true);
  EXPECT_EQ(store().GetString("SaveCoin"), "1234");
  const std::string companion = store().GetString("SaveCoinmh");
  ASSERT_EQ(companion.size(), 4u);
  for (char c : companion) EXPECT_GE(SaveLoadData::AlphabetIndex(static_cast<char16_t>(c)), 0);
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "1234");
  // Each save is a durable commit: a reopened store reads the same.
  store().Close();
  ASSERT_TRUE(store().Open((dir() / "profile.sqlite").string()));
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "1234");
}

TEST_F(SaveLoadDataTest, EveryDamagedOrForeignValueReadsAsAbsent) {
  struct Case {
    const char* what;
    std::string value;
    std::function<void(zv::KeyValueStore&)> damage;
  };
  auto nothing = [](zv::KeyValueStore&) {};
  const std::vector<Case> cases = {
      {"clear value edited", "1234", [](zv::KeyValueStore& s) { s.SetString("SaveCoin", "99999"); }},
      {"companion lost", "1234", [](zv::KeyValueStore& s) { s.DeleteKey("SaveCoinmh"); }},
      {"clear value lost", "1234", [](zv::KeyValueStore& s) { s.DeleteKey("SaveCoin"); }},
      {"companion edited", "1234", [](zv::KeyValueStore& s) { s.SetString("SaveCoinmh", "zzzz"); }},
      {"saved under another key", "1234", [](zv::KeyValueStore&) { SaveLoadData::khoaBiMat = "other"; }},
      {"a space", "12 34", nothing},
      {"an accented letter", "caf\xC3\xA9", nothing},
      {"an underscore", "a_b", nothing},
      {"a colon", "10:30", nothing},
      {"an emoji", "1\xF0\x9F\x98\x80", nothing},
      {"the empty text", "", nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveLoadData::khoaBiMat = "k3yab";
    SaveLoadData::SaveData("SaveCoin", c.value, true);
    c.damage(store());
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
    // Without the check the clear value is returned as it stands.
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", false), store().GetString("SaveCoin"));
  }
}

TEST_F(SaveLoadDataTest, DeleteVarRemovesTheValueAndItsCompanion) {
  SaveLoadData::SaveData("SaveSkis", "7", true);
  SaveLoadData::SaveData("SaveKey", "3", true);
  SaveLoadData::DeleteVar("SaveSkis");
  EXPECT_FALSE(store().HasKey("SaveSkis"));
  EXPECT_FALSE(store().HasKey("SaveSkismh"));
  EXPECT_EQ(SaveLoadData::LoadData("SaveSkis", true), "");
  EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "3");
  SaveLoadData::DeleteAllVar();
  EXPECT_EQ(store().size(), 0u);
}

TEST_F(SaveLoadDataTest, ShiftListStretchesTheKey) {
  // '0'..'9' are indices 0..9, 'a' is 10, 'b' is 11.
  struct Case {
    std::string text, key;
    std::vector<int> shifts;
  };
  const std::vector<Case> cases = {
      {"12345", "ab", {10, 11, 10, 11, 10}},
      {"1", "ab", {10}},
      {"123", "ab1", {10, 11, 1}},
      {"", "ab", {}},
      // A key character outside the alphabet moves the rest forward, zeros trail.
      {"12345", "a_b", {10, 11, 10, 0, 0}},
      // Lengths count UTF-16 code units: the emoji is two, the accent one.
      {"\xC3\xA9\xF0\x9F\x98\x80", "ab", {10, 11, 10}},
      {"1234", "", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.key);
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa(c.text, c.key), c.shifts);
  }
}

TEST_F(SaveLoadDataTest, EncipheringAndDecipheringAgree) {
  struct Case {
    std::string text, key, enciphered;
  };
  const std::vector<Case> cases = {
      {"0000", "ab", "abab"},
      {"/", "1", "0"},            // wraps past the end of the alphabet
      {"12345", "a_b", "bdd45"},  // trailing zero shifts leave the end unchanged
      {"a b", "1", "bc"},         // the space is dropped
  };
  for (const Case& c : cases) EXPECT_EQ(SaveLoadData::MaHoaVigenere(c.text, c.key), c.enciphered) << c.text;
  // Every alphabet-only text comes back exactly, whatever the key.
  for (const std::string text : {"001;;003", "-1500", "17;5;2024", "Play123", "a.b,c/d"})
    for (const std::string key : {"wr4nz", "a_b", "0f3a9", ""})
      EXPECT_EQ(SaveLoadData::GiaiMaVigenere(SaveLoadData::MaHoaVigenere(text, key), key), text) << text << " / " << key;
}

TEST_F(SaveLoadDataTest, DeviceKeyAlwaysHasFiveCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"0f3a9c21d4e5b6a7", "0f3a9"}, {"abcde", "abcde"}, {"abc", "abcab"}, {"x", "xxxxx"}, {"", "00000"}};
  for (const auto& [id, key] : cases) EXPECT_EQ(SaveLoadData::DeviceKey(id), key) << id;
}

TEST_F(SaveLoadDataTest, DefaultKeyComesFromTheConfiguration) {
  std::string key, error;
  ASSERT_TRUE(SaveLoadData::LoadDefaultKey(key, error)) << error;
  EXPECT_EQ(key, zv::Device::config()["saveKeyDefault"].get<std::string>());
  EXPECT_EQ(key.size(), 6u);
  // Before start-up the configured key is the one in use.
  SaveLoadData::SaveData("SaveCoin", "42", true);
  EXPECT_EQ(SaveLoadData::khoaBiMat, key);
  EXPECT_EQ(store().GetString("SaveCoinmh"), SaveLoadData::MaHoaVigenere("42", key));
  // ...and such a value fails the check once the device key replaced it.
  SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(zv::Device::deviceUniqueIdentifier());
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
}

}  // namespace
