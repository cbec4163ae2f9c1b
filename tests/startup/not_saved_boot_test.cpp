// A profile another program holds locked, in the booted game: at the start (the
// file cannot even be read) and during play (only saves wait). The player keeps
// the coins, is told once on the scene's notice that progress is not being
// saved, plays on, and everything reaches the profile once the lock is gone.
#include <sqlite3.h>

#include <string>

#include "common/boot_fixture.h"
#include "localisation/all_languages.h"
#include "widgets/ui_access.h"
#include "platform/object/engine.h"
#include "platform/store/kv_store.h"
#include "runflow/ads_link.h"
#include "state/modules.h"

namespace {

class NotSavedBootTest : public zvtest::GameBootTest {
 protected:
  zv::GameObject* Notice() { return DesktopAds::Instance().noticeNoVideo.get(); }
  std::string NoticeText() {
    zv::Transform* text = Notice() ? Notice()->transform.Find("Text") : nullptr;
    return text ? ui::GetText(ui::LabelOf(text->gameObject())) : "";
  }
  // A second connection, as another program would hold it.
  bool Lock(bool readersToo) {
    const std::string sql = std::string(readersToo ? "PRAGMA locking_mode=EXCLUSIVE;" : "") +
                            "BEGIN EXCLUSIVE; UPDATE prefs SET svalue = svalue WHERE key = 'none';";
    return sqlite3_open((dataDir + "/profile.sqlite").c_str(), &other_) == SQLITE_OK &&
           sqlite3_exec(other_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  void Unlock() {
    sqlite3_exec(other_, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other_);
    other_ = nullptr;
  }
  void TearDown() override {
    if (other_) Unlock();
    GameBootTest::TearDown();
  }
  sqlite3* other_ = nullptr;
};

TEST_F(NotSavedBootTest, ALockedProfileKeepsTheCoinsTellsOnceAndSavesWhenFree) {
  for (bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "locked at the start" : "locked during play");
    Modules::totalCoin = 5256;
    Modules::SaveCoin();
    ASSERT_TRUE(zv::KeyValueStore::Main().notSavedReason().empty());
    if (atStart) {
      zv::KeyValueStore::Main().Close();  // the game is closed when the other program takes the file
      ASSERT_TRUE(Lock(true));
      Relaunch();
      EXPECT_EQ(Modules::totalCoin, 5256) << "the coins of the locked profile";
      EXPECT_EQ(NoticeText(), ui::Lang(AllLanguages::menuNotSaved)) << "the player was not told";
      Wait(2.5);  // the notice has gone
    } else {
      ASSERT_TRUE(Lock(false));
    }
    Modules::totalCoin += 44;
    Modules::SaveCoin();
    EXPECT_FALSE(zv::KeyValueStore::Main().notSavedReason().empty());
    Wait(0.1);
    ASSERT_NE(Notice(), nullptr);
    // Told when saving stopped: at the start, or at this first failed save.
    EXPECT_EQ(Notice()->activeSelf(), !atStart);
    EXPECT_EQ(NoticeText(), ui::Lang(AllLanguages::menuNotSaved));
    Wait(2.5);
    Modules::SaveCoin();
    Wait(0.1);
    EXPECT_FALSE(Notice()->activeSelf()) << "told twice";
    EXPECT_EQ(Modules::totalCoin, 5300);

    Unlock();
    Modules::SaveCoin();
    EXPECT_TRUE(zv::KeyValueStore::Main().notSavedReason().empty());
    Relaunch();
    EXPECT_EQ(Modules::totalCoin, 5300) << "the coins of the locked time were not saved";
    EXPECT_TRUE(zv::KeyValueStore::Main().movedAsidePath().empty());
  }
}

}  // namespace
