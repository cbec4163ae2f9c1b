// The player's country code at start-up, booted as the program boots: an empty
// or "Null" code becomes the system language's entry of the table (again on
// every start while it is "Null"); any other saved code is left alone. With no
// geocoding host configured the location service is never asked.
#include <cstdlib>
#include <memory>

#include "common/boot_fixture.h"
#include "platform/device/location.h"
#include "platform/store/kv_store.h"
#include "state/save_load_data.h"

namespace {

// Counts what the game asks of the location service.
class CountingLocation : public zv::LocationService {
 public:
  explicit CountingLocation(int* starts) : starts_(starts) {}
  bool isEnabledByUser() override { return true; }
  void Start(const std::string&) override { ++*starts_; }
  void Stop() override {}
  void Poll() override {}
  zv::LocationStatus status() const override { return zv::LocationStatus::Failed; }
  double latitude() const override { return 0; }
  double longitude() const override { return 0; }

 private:
  int* starts_;
};

class CountryCodeBoot : public zvtest::GameBootTest {
 protected:
  void TearDown() override {
    zv::LocationService::Install(nullptr);
    RestoreLanguage();
    GameBootTest::TearDown();
  }
  static void SetLanguage(const char* lang) {
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", lang, 1);
  }
  void RestoreLanguage() {
    if (saved_) ::setenv("LANG", lang_.c_str(), 1);
    else ::unsetenv("LANG");
  }
  void SetUp() override {
    if (const char* l = std::getenv("LANG")) {
      saved_ = true;
      lang_ = l;
    }
    GameBootTest::SetUp();
  }

 private:
  bool saved_ = false;
  std::string lang_;
};

TEST_F(CountryCodeBoot, LanguageCodeFillsOnlyAnEmptyOrNullCode) {
  int starts = 0;
  zv::LocationService::Install(std::make_unique<CountingLocation>(&starts));
  struct Step {
    const char* saved;  // what the profile holds before the start
    const char* lang;
    const char* after;
  };
  const Step steps[] = {
      {"", "de_DE.UTF-8", "DE"},
      {"Null", "fr_FR.UTF-8", "FR"},
      {"", "C", "Null"},              // no language: the no-language entry...
      {nullptr, "ja_JP.UTF-8", "JP"}, // ...and the next start tries the table again
      {"PT", "de_DE.UTF-8", "PT"},    // a real code is never replaced at start
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.lang) + " over " + (s.saved ? s.saved : "(kept)"));
    if (s.saved) {
      SaveLoadData::SaveData("CodeCountry", s.saved, true);
      zv::KeyValueStore::Main().Flush();
    }
    SetLanguage(s.lang);
    Relaunch();
    Wait(0.5);
    EXPECT_EQ(SaveLoadData::LoadData("CodeCountry", true), s.after);
  }
  EXPECT_EQ(starts, 0) << "no geocoding host is configured, so no location is asked for";
}

}  // namespace
