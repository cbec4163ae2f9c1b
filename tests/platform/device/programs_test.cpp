// Starting desktop programs: a program's end as it stands, arguments passed as
// they are (no shell), and programs that cannot start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/device/programs.h"

namespace {

TEST(Programs, AProgramsEndIsItsExitStatus) {
  EXPECT_EQ(zv::programs::Wait(zv::programs::Start({"true"})), zv::programs::End::Succeeded);
  EXPECT_EQ(zv::programs::Wait(zv::programs::Start({"false"})), zv::programs::End::Failed);
  const int id = zv::programs::Start({"true"});
  ASSERT_GE(id, 0);
  zv::programs::End end = zv::programs::Poll(id);
  while (end == zv::programs::End::Running) end = zv::programs::Poll(id);
  EXPECT_EQ(end, zv::programs::End::Succeeded);
}

TEST(Programs, ArgumentsReachTheProgramAsTheyAre) {
  char path[] = "/tmp/zv-programs-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  // What would be shell syntax is only text to the program.
  const std::string argument = "a b; echo $HOME > /dev/null 'c'";
  const int id = zv::programs::Start({"sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", argument, path});
  EXPECT_EQ(zv::programs::Wait(id), zv::programs::End::Succeeded);
  std::ifstream in(path);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), argument);
  std::remove(path);
}

TEST(Programs, AProgramThatCannotStartFails) {
  EXPECT_EQ(zv::programs::Start({"zv-no-such-program"}), -1);
  EXPECT_EQ(zv::programs::Start({}), -1);
  EXPECT_FALSE(zv::programs::LaunchDetached({"zv-no-such-program"}));
  EXPECT_EQ(zv::programs::Poll(-1), zv::programs::End::Failed);
  EXPECT_EQ(zv::programs::Wait(-1), zv::programs::End::Failed);
  EXPECT_TRUE(zv::programs::LaunchDetached({"true"}));
}

}  // namespace
