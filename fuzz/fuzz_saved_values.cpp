// The saved-value parsers: lists, triples, dates, milli texts and whole numbers,
// read the way the game reads them at start-up. Each input line becomes the
// (checked) value of one profile key, in the order of kKeys.
#include <unistd.h>

#include "fuzz_support.h"
#include "meta/shop_tables.h"
#include "platform/device/device.h"
#include "platform/store/kv_store.h"
#include "state/modules.h"
#include "state/profile_codec.h"
#include "state/save_load_data.h"

namespace {
const char* const kKeys[] = {"SaveOldDay", "SaveBonusWinFirst", "SaveHeroUnlock", "SaveSkisUnlock",
                             "SavePointRunTerrain", "SavePointHeroTerrain", "SaveLevelRocket", "SaveCoin",
                             "SaveScore", "SaveSetLanguage", "NetworkNamePlay", "SaveCheckLanguage"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    zv::SetLogQuiet(true);
    static const std::string folder = "/tmp/zv-fuzz-saved-" + std::to_string(::getpid());
    zv::Device::SetDataFolder(folder);
    std::atexit([] { std::filesystem::remove_all(folder); });
    zv::Device::SetClock([] { return zv::LocalDateTime{2026, 5, 17, 9, 30, 0}; });
    return true;
  }();
  (void)ready;
  // The profile lives in memory only (the store is not opened): flushes change nothing.
  zv::KeyValueStore& store = zv::KeyValueStore::Main();
  store.DeleteAll();
  SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(zv::Device::deviceUniqueIdentifier());
  const std::string text = fuzz::Text(data, size);
  size_t start = 0;
  for (const char* key : kKeys) {
    if (start > text.size()) break;
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    SaveLoadData::SaveData(key, text.substr(start, end - start), true);
    start = end + 1;
  }
  if (start <= text.size()) store.SetInt("SaveTotalUseGame", Modules::IntParseFast(text.substr(start)));
  Modules::ResetForTests();
  Modules::UpdateTotalUseGame();
  Modules::LoadDataSave();
  fuzz::Check(Modules::totalUseGame >= 1 && Modules::totalUseGame <= 1000);
  fuzz::Check(!Modules::listHeroUnlock.empty() && !Modules::listSkisUnlock.empty());
  const int price = shop::UpgradePrice(Modules::levelUpgradeRocket, 256000.0f);
  fuzz::Check(price >= 250 && price <= 256000);
  for (const std::string& piece : profile_codec::SplitList(text)) profile_codec::ParseMilliText(piece);
  return 0;
}
