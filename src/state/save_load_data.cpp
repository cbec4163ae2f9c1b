// The checked store: clear value plus enciphered companion, on the runtime's SQLite
// key-value store. See save_load_data.h for the rules.
#include "state/save_load_data.h"

#include <array>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/store/kv_store.h"

namespace {

// The alphabet as one ASCII string; banKyTu lists the same characters one by one.
constexpr char kAlphabet[] =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;-.,/";
// The terminating zero of the string is not part of the alphabet, hence the minus one.
constexpr int kAlphabetSize = sizeof(kAlphabet) - 1;
// The size is also the modulus of the shift, so another size would make saved companions whose
// sums wrap decode differently.
static_assert(kAlphabetSize == 67, "the saved-value alphabet has 67 characters");

// Unit -> alphabet index for every ASCII unit, -1 elsewhere.
const std::array<int, 128>& IndexTable() {
  // Filled once, on the first call.
  static const std::array<int, 128> table = [] {
    std::array<int, 128> t{};
    t.fill(-1);
    for (int i = 0; i < kAlphabetSize; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
    return t;
  }();
  return table;
}

// UTF-8 to UTF-16 code units. A malformed byte becomes one U+FFFD unit, which is
// outside the alphabet like any other non-ASCII unit.
std::u16string ToUtf16(const std::string& s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6) {
      len = 2;
    } else if ((c >> 4) == 0xE) {
      len = 3;
    } else if ((c >> 3) == 0x1E) {
      len = 4;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. Each following byte must start with the bits 10 and adds six more.
    if (len > 1) {
      bool ok = i + len <= s.size();
      char32_t v = c & (0xFF >> (len + 1));
      for (size_t k = 1; ok && k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc >> 6) != 0x2) ok = false;
        v = (v << 6) | (cc & 0x3F);
      }
      if (ok && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
        cp = v;
      } else {
        // Only the lead byte is consumed, so decoding resumes at the very next byte.
        len = 1;
      }
    }
    // Code points above 0xFFFF take two units: 0x1F600 becomes 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

// Gives one shift per unit of the text. Skipped key units close up, leaving zeros at the end: four
// units with key "a_b" give 10, 11, 10, 0.
std::vector<int> ShiftList(const std::u16string& text, const std::u16string& key) {
  const size_t t = text.size();
  std::vector<int> shifts(t, 0);
  if (key.empty()) return shifts;  // no key: no shift (the check still compares)
  size_t w = 0;
  for (size_t i = 0; i < t; ++i) {
    // Position i of the key stretched (cut or repeated) to the text's length.
    int index = SaveLoadData::AlphabetIndex(key[i % key.size()]);
    if (index >= 0) shifts[w++] = index;  // a key unit outside the alphabet is skipped
  }
  return shifts;
}

// Direction +1 enciphers and -1 deciphers. 'Z' is index 61; shifted by 10 it is 71, which wraps to
// 4. Going back, 4 - 10 = -6, and adding 67 restores 61.
std::string Shift(const std::string& text, const std::string& key, int direction) {
  const std::u16string units = ToUtf16(text);
  const std::vector<int> shifts = ShiftList(units, ToUtf16(key));
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    int p = SaveLoadData::AlphabetIndex(units[i]);
    // A dropped unit still uses up its shift, because shifts are taken by position in the input.
    if (p < 0) continue;  // outside the alphabet: dropped
    int q = (p + direction * shifts[i]) % kAlphabetSize;
    if (q < 0) q += kAlphabetSize;
    out.push_back(kAlphabet[q]);
  }
  return out;
}

}  // namespace

const std::vector<std::string> SaveLoadData::banKyTu = [] {
  std::vector<std::string> letters;
  for (int i = 0; i < kAlphabetSize; ++i) letters.emplace_back(1, kAlphabet[i]);
  return letters;
}();

// The bound check keeps units above ASCII from reading past the 128-entry table.
int SaveLoadData::AlphabetIndex(char16_t unit) { return unit < 128 ? IndexTable()[unit] : -1; }

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(const std::string& text, const std::string& key) {
  return ShiftList(ToUtf16(text), ToUtf16(key));
}

std::string SaveLoadData::MaHoaVigenere(const std::string& text, const std::string& key) {
  return Shift(text, key, +1);
}

std::string SaveLoadData::GiaiMaVigenere(const std::string& text, const std::string& key) {
  return Shift(text, key, -1);
}

// Repeats a short id and cuts a long one, so "ab" gives "ababa". The empty id is handled first,
// since appending it would never end the loop.
std::string SaveLoadData::DeviceKey(const std::string& deviceId) {
  if (deviceId.empty()) return "00000";
  std::string key;
  while (key.size() < 5) key += deviceId;
  return key.substr(0, 5);
}

// Writes key only on success and error only on failure, so a rejected setting leaves the caller's
// key as it was.
bool SaveLoadData::LoadDefaultKey(std::string& key, std::string& error) {
  const nlohmann::json& config = zv::Device::config();
  auto it = config.find("saveKeyDefault");
  if (it == config.end() || !it->is_string()) {
    error = "content/config.json: \"saveKeyDefault\" is missing or not a text";
    return false;
  }
  const std::string value = it->get<std::string>();
  int digits = 0;
  bool lettersOnly = true;
  for (char c : value) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c < 'a' || c > 'z') {
      lettersOnly = false;
    }
  }
  if (value.size() != 6 || digits != 1 || !lettersOnly) {
    error = "content/config.json: \"saveKeyDefault\" must be six characters, lowercase letters and one digit";
    return false;
  }
  key = value;
  return true;
}

// Uses the configured default only while no key is set; LoadDataSave sets the device key before
// its first load. If the default is rejected, the key stays empty and the next call tries, and
// warns, again.
const std::string& SaveLoadData::CurrentKey() {
  if (khoaBiMat.empty()) {
    std::string error;
    if (!LoadDefaultKey(khoaBiMat, error)) zv::LogWarning(error + "; saved values are checked without a key");
  }
  return khoaBiMat;
}

// The companion is enciphered with the key current at this moment, so a checked load must run
// under the same key. Both entries are set before the single flush.
void SaveLoadData::SaveData(const std::string& key, const std::string& value, bool check) {
  zv::KeyValueStore& store = zv::KeyValueStore::Main();
  store.SetString(key, value);
  if (check) store.SetString(key + "mh", MaHoaVigenere(value, CurrentKey()));
  store.Flush();
}

// With check, "" stands for an absent value, an absent companion or a mismatch alike, and callers
// then use their defaults. A stored empty value also gives "".
std::string SaveLoadData::LoadData(const std::string& key, bool check) {
  const zv::KeyValueStore& store = zv::KeyValueStore::Main();
  std::string value = store.GetString(key);
  if (!check) return value;
  const std::string companion = store.GetString(key + "mh");
  if (value.empty() || companion.empty()) return "";
  return GiaiMaVigenere(companion, CurrentKey()) == value ? value : "";
}

// Removes the companion with the value, so no stale half of the pair remains.
void SaveLoadData::DeleteVar(const std::string& key) {
  zv::KeyValueStore& store = zv::KeyValueStore::Main();
  store.DeleteKey(key);
  store.DeleteKey(key + "mh");
  store.Flush();
}

// Empties the whole store, including entries written without a companion, such as the launch count
// and the date-time stamps.
void SaveLoadData::DeleteAllVar() {
  zv::KeyValueStore& store = zv::KeyValueStore::Main();
  store.DeleteAll();
  store.Flush();
}
