// Test fixture for the game-state tests: a fresh Modules record, a temporary SQLite
// store and data folder, a fixed clock and a chosen device language.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "common/game_fixture.h"
#include "localisation/all_languages.h"
#include "platform/device/device.h"
#include "platform/store/kv_store.h"
#include "state/modules.h"
#include "state/save_load_data.h"

namespace zvtest {

// A complete language table whose every entry reads "<key> <code>" (nested rows
// "<key> <item> <code>"); built rows carry both placeholders.
inline nlohmann::json SyntheticLanguageTable() {
  nlohmann::json root;
  root["gameName"] = "Zorvane";
  root["languages"] = AllLanguages::listLanguage;
  root["codes"] = AllLanguages::listLangShort;
  root["support"] = std::vector<bool>(AllLanguages::kLanguageCount, true);
  auto texts = [](const std::string& prefix) {
    nlohmann::json list = nlohmann::json::array();
    for (const std::string& code : AllLanguages::listLangShort) list.push_back(prefix + " " + code);
    return list;
  };
  for (const AllLanguages::RowView& row : AllLanguages::Rows()) {
    if (row.nested) {
      nlohmann::json items = nlohmann::json::array();
      for (int i = 0; i < row.items; ++i) items.push_back(texts(std::string(row.key) + " " + std::to_string(i)));
      root["nested"][row.key] = items;
    } else if (row.built) {
      root["built"][row.key] = texts(std::string(row.key) + " {gameName} {coinBonusInvite}");
    } else {
      root["rows"][row.key] = texts(row.key);
    }
  }
  return root;
}

class StateTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("zv-state-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    zv::Device::ResetForTests();
    zv::Device::SetDataFolder(dir_.string());
    SetToday(2024, 5, 17);
    // Only LC_ALL decides the device language in these tests.
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LANG");
    SetDeviceLanguage("en_US.UTF-8");
    Modules::ResetForTests();
    SaveLoadData::ResetForTests();
    ASSERT_TRUE(store().Open((dir_ / "profile.sqlite").string()));
    std::string error;
    ASSERT_TRUE(LoadLanguages(SyntheticLanguageTable(), error)) << error;
  }
  void TearDown() override {
    store().Close();
    zv::Device::ResetForTests();
    zv::Device::SetDataFolder("");
    ::unsetenv("LC_ALL");
    Modules::ResetForTests();
    SaveLoadData::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    GameTest::TearDown();
  }

  zv::KeyValueStore& store() { return zv::KeyValueStore::Main(); }
  std::filesystem::path dir() const { return dir_; }

  void SetToday(int year, int month, int day, int hour = 9, int minute = 30, int second = 15) {
    zv::LocalDateTime now{year, month, day, hour, minute, second};
    zv::Device::SetClock([now] { return now; });
  }
  void SetDeviceLanguage(const char* locale) { ::setenv("LC_ALL", locale, 1); }

  bool LoadLanguages(const nlohmann::json& table, std::string& error) {
    const std::filesystem::path path = dir_ / "languages.json";
    std::ofstream(path) << table.dump();
    return AllLanguages::LoadFile(path.string(), error);
  }

  // One start of the game: the launch counter, then the profile load, each time
  // from the record's initial values as in a new process.
  void Launch() {
    Modules::ResetForTests();
    SaveLoadData::ResetForTests();
    Modules::UpdateTotalUseGame();
    Modules::LoadDataSave();
  }

  // A checked value written or read the way the game does after start-up: under
  // this device's key.
  void SaveChecked(const std::string& key, const std::string& value) {
    UseDeviceKey();
    SaveLoadData::SaveData(key, value, true);
  }
  std::string LoadChecked(const std::string& key) {
    UseDeviceKey();
    return SaveLoadData::LoadData(key, true);
  }
  void UseDeviceKey() { SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(zv::Device::deviceUniqueIdentifier()); }

 private:
  std::filesystem::path dir_;
};

}  // namespace zvtest
