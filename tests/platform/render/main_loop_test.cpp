// The desktop loop's frame statistics, on the real (offscreen) window.
#include <string>

#include "platform/object/engine.h"
#include "platform/window/frame_stats.h"
#include "platform/render/render_fixture.h"

using namespace zv;

namespace {

class MainLoop : public zvtest::RenderTest {};

std::string_view PageNamed() { return "ContainHighScore"; }

TEST_F(MainLoop, StatsCountEveryFrameUnderItsPage) {
  MakeCamera({0, 0, -10});
  struct Case {
    const char* what;
    std::string_view (*pageName)();
    int frames;
  };
  const Case cases[] = {{"the page the game names", &PageNamed, 7}, {"the active scene by default", nullptr, 3}};
  for (const Case& c : cases) {
    FrameStats stats;
    LoopOptions loop;
    loop.maxFrames = c.frames;
    loop.stats = &stats;
    loop.pageName = c.pageName;
    EXPECT_EQ(RunMainLoop(SharedWindow(), loop), c.frames) << c.what;
    ASSERT_EQ(stats.pageCount(), 1) << c.what;
    const std::string expected = c.pageName ? std::string(c.pageName()) : Engine::Get().activeScene().name;
    EXPECT_EQ(std::string(stats.page(0).name), expected) << c.what;
    // A frame that ends the loop is not a frame: every counted one ran whole.
    EXPECT_EQ(stats.page(0).frames, static_cast<uint64_t>(c.frames - 1)) << c.what;
  }
}

}  // namespace
