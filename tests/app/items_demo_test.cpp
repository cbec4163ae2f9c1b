// The power-up views render from the run camera and save their PNG (the images
// are looked at by hand; ZV_ITEMS_PNG_DIR keeps them in a folder of your choice).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/items_demo.h"
#include "common/game_fixture.h"
#include "state/modules.h"

namespace {

class ItemsDemoTest : public zvtest::GameTest {};

TEST_F(ItemsDemoTest, EveryViewSavesItsScreenshot) {
  namespace fs = std::filesystem;
  const char* keep = std::getenv("ZV_ITEMS_PNG_DIR");
  const fs::path dir = keep ? fs::path(keep) : fs::temp_directory_path() / "zv_items_demo";
  fs::create_directories(dir);
  for (const char* view : {"jetpack", "magnet", "bonus"}) {
    SCOPED_TRACE(view);
    Modules::ResetForTests();
    const fs::path png = dir / (std::string(view) + ".png");
    fs::remove(png);
    EXPECT_EQ(RunItemsDemo(view, png.string()), 0);
    EXPECT_TRUE(fs::exists(png));
    EXPECT_GT(fs::exists(png) ? fs::file_size(png) : 0, 1000u);
  }
  EXPECT_EQ(RunItemsDemo("nothing", (dir / "x.png").string()), 2);
}

}  // namespace
