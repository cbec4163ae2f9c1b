// The developer views run parts of the game without its scenes: each must find
// the game's calls across the boundary installed and end normally.
#include <string>

#include <gtest/gtest.h>

#include "program_run.h"

namespace {

using zvtest::Outcome;
using zvtest::RunProgram;

TEST(DemoViews, EachViewRunsToItsEndWithTheBoundaryInstalled) {
  for (const char* view : {"scene", "track", "run", "jetpack", "magnet", "bonus"}) {
    SCOPED_TRACE(view);
    const std::string shot = testing::TempDir() + "/zv-demo-" + view + ".png";
    const Outcome o = RunProgram("", std::string("--demo ") + view + " --seconds 2 --screenshot " + shot);
    EXPECT_EQ(o.status, 0) << o.said;
    EXPECT_EQ(o.said.find("boundary"), std::string::npos) << o.said;
  }
}

}  // namespace
