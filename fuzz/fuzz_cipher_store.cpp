// The checked-value cipher and the store round trip. Input: one byte for the key
// length, the key, then the value. A value of alphabet characters deciphers back
// exactly and survives a store reopen; any other value reads back as absent.
#include <unistd.h>

#include "fuzz_support.h"
#include "platform/store/kv_store.h"
#include "state/save_load_data.h"

namespace {
bool AlphabetOnly(const std::string& s) {
  for (char c : s)
    if (SaveLoadData::AlphabetIndex(static_cast<unsigned char>(c)) < 0 || static_cast<unsigned char>(c) >= 128) return false;
  return true;
}
const std::string& StorePath() {
  static const std::string folder = std::string(std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp") + "/zv-fuzz-store-" + std::to_string(::getpid());
  static const std::string path = [] {
    std::atexit([] { std::filesystem::remove_all(folder); });
    return folder + "/profile.sqlite";
  }();
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  zv::SetLogQuiet(true);
  const size_t keyLength = std::min<size_t>(data[0] % 12, size - 1);
  const std::string key = fuzz::Text(data + 1, keyLength);
  const std::string value = fuzz::Text(data + 1 + keyLength, size - 1 - keyLength);

  const std::string enciphered = SaveLoadData::MaHoaVigenere(value, key);
  fuzz::Check(AlphabetOnly(enciphered));
  if (AlphabetOnly(value)) fuzz::Check(SaveLoadData::GiaiMaVigenere(enciphered, key) == value);
  SaveLoadData::GiaiMaVigenere(value, key);

  zv::KeyValueStore& store = zv::KeyValueStore::Main();
  store.Open(StorePath());
  store.DeleteAll();
  SaveLoadData::khoaBiMat = key.empty() ? "wr4nzb" : key;
  SaveLoadData::SaveData("SaveCoin", value, true);
  store.SetString("any:" + value, value);  // any text is also a key
  store.Flush();
  store.Close();
  store.Open(StorePath());
  const bool readable = !value.empty() && AlphabetOnly(value);
  fuzz::Check(SaveLoadData::LoadData("SaveCoin", true) == (readable ? value : std::string()));
  fuzz::Check(store.GetString("any:" + value) == value);
  store.Close();
  return 0;
}
