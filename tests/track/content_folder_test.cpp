// The content folder chosen at run time (ZORVANE_CONTENT_DIR) is the one every
// loader reads: a copy of the content with a broken file is refused naming that
// copy, never silently replaced by the content built into the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "items_fixture.h"
#include "platform/anim/anim_content.h"
#include "track/hero_items_content.h"
#include "track/effects_content.h"

namespace {

namespace fs = std::filesystem;

class ContentFolderTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    folder_ = fs::path(testing::TempDir()) / ("zv-content-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::copy(ZV_CONTENT_DIR, folder_, fs::copy_options::recursive);
    ::setenv("ZORVANE_CONTENT_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("ZORVANE_CONTENT_DIR");
    fs::remove_all(folder_);
    ItemsTest::TearDown();
  }
  void Break(const char* file) { std::ofstream(folder_ / file) << "{\"broken\": "; }
  fs::path folder_;
};

TEST_F(ContentFolderTest, ItemsEffectsAndAnimationReadTheChosenFolder) {
  std::string error;
  Break("items/items.json");
  EXPECT_FALSE(HeroItemsContent::Load(error));
  EXPECT_NE(error.find(folder_.string()), std::string::npos) << error;

  error.clear();
  Break("effects/effects.json");
  EXPECT_FALSE(EffectsContent::Load(error));
  EXPECT_NE(error.find(folder_.string()), std::string::npos) << error;

  EXPECT_EQ(zv::AnimContentDir(), folder_.string() + "/anim/");
  Break("anim/dialog.controller.json");
  std::shared_ptr<const zv::AnimatorController> controller;
  error = zv::LoadControllerFile(zv::AnimContentDir() + "dialog.controller.json", controller);
  EXPECT_NE(error.find(folder_.string()), std::string::npos) << error;
  EXPECT_EQ(controller, nullptr);
}

}  // namespace
