// The location service over a real D-Bus daemon (started on a private socket
// and given to the game as its system bus). GeoClue itself cannot run here, so
// a small stand-in on that bus answers its calls the way GeoClue 2 does: a
// client object, its DesktopId and accuracy properties, Start, and a Location
// property that reads "/" until the first fix. Every step is polled with a zero
// timeout, so the tests run frames until the answer is there.
#ifdef ZV_HAVE_DBUS
#include <dbus/dbus.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/device/location.h"

// Drives the location service through start, fix, stop and refusal against a bus that lives only
// as long as one test. The fixture starts the daemon, points the bus environment variable at its
// socket and then reinstalls the service; a test adds the answering side on a second thread when
// it wants one. Calls from the service cross the daemon to that thread, whose replies are picked
// up by repeated polls on the test's thread. The answering side counts and stores what it was
// asked, and the tests compare those records with the service's status and coordinates.
extern char** environ;

namespace {

class PrivateBus {
 public:
  // Returns once the socket file exists or after 200 waits of 10 ms, about two seconds. The
  // process id in the directory name keeps test programs running side by side apart.
  PrivateBus() {
    dir_ = std::filesystem::temp_directory_path() / ("zorvane-bus-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    address_ = "unix:path=" + (dir_ / "bus").string();
    const std::string addressFlag = "--address=" + address_;
    const char* argv[] = {"dbus-daemon", "--session", "--nofork", addressFlag.c_str(), nullptr};
    // Its notes about resource limits are not the test's business.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    // posix_spawnp reports failure by its return value and may leave the pid unspecified, so -1 is
    // stored to keep the wait loop, up() and the destructor from acting on it.
    if (::posix_spawnp(&pid_, "dbus-daemon", &quiet, nullptr, const_cast<char* const*>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&quiet);
    for (int i = 0; i < 200 && pid_ > 0 && !std::filesystem::exists(dir_ / "bus"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Waiting after the signal reaps the child and makes sure the daemon has ended before its
  // directory goes. The directory must go too: the next bus in this process uses the same path,
  // and a leftover socket file would make it look up too early.
  ~PrivateBus() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool up() const { return pid_ > 0 && std::filesystem::exists(dir_ / "bus"); }
  const std::string& address() const { return address_; }

 private:
  std::filesystem::path dir_;
  std::string address_;
  pid_t pid_ = -1;
};

// What GeoClue answers, on its own connection and thread.
class GeoClueStandIn {
 public:
  // FixAfterThreeAsks accepts Start and gives a real location path from the third ask on;
  // RefuseStart answers Start with an access error.
  enum class Mode { FixAfterThreeAsks, RefuseStart };
  GeoClueStandIn(const std::string& address, Mode mode) : mode_(mode) {
    DBusError err;
    dbus_error_init(&err);
    // A private connection is not shared with other users of libdbus in this process, so the
    // serving thread cannot pop messages meant for the service under test.
    conn_ = dbus_connection_open_private(address.c_str(), &err);
    // Registration and the name request both wait for the daemon's answer, so the name is settled
    // before the constructor returns and before a test makes its first call.
    if (conn_ && dbus_bus_register(conn_, &err))
      dbus_bus_request_name(conn_, "org.freedesktop.GeoClue2", DBUS_NAME_FLAG_DO_NOT_QUEUE, &err);
    dbus_error_free(&err);
    thread_ = std::thread([this] { Serve(); });
  }
  // The thread must be joined before the connection is closed, since it reads from it until then.
  // A private connection has to be closed explicitly before its last reference is dropped.
  ~GeoClueStandIn() {
    stop_ = true;
    thread_.join();
    if (conn_) {
      dbus_connection_close(conn_);
      dbus_connection_unref(conn_);
    }
  }
  std::atomic<int> locationAsks{0}, stops{0};
  std::string desktopId;  // read after the thread has answered
  std::atomic<unsigned> accuracy{0};

 private:
  void Serve() {
    while (!stop_ && conn_) {
      // Waits at most 20 ms for traffic, which bounds how long the destructor's join can take
      // after stop_ is set.
      dbus_connection_read_write(conn_, 20);
      while (DBusMessage* m = dbus_connection_pop_message(conn_)) {
        Answer(m);
        dbus_message_unref(m);
      }
    }
  }
  // Takes over the caller's reference to the reply. The flush writes it out now instead of leaving
  // it queued until the next read.
  void Reply(DBusMessage* reply) {
    dbus_connection_send(conn_, reply, nullptr);
    dbus_connection_flush(conn_);
    dbus_message_unref(reply);
  }
  // The value argument points at the value itself, so for an object path it is the address of a
  // char pointer. The signature is the single type code followed by a terminating zero.
  void ReplyVariant(DBusMessage* call, int type, const void* value) {
    DBusMessage* r = dbus_message_new_method_return(call);
    DBusMessageIter it, var;
    dbus_message_iter_init_append(r, &it);
    const char sig[2] = {static_cast<char>(type), 0};
    dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, sig, &var);
    dbus_message_iter_append_basic(&var, type, value);
    dbus_message_iter_close_container(&it, &var);
    Reply(r);
  }
  void Answer(DBusMessage* m) {
    // The daemon also sends signals and replies on this connection; only method calls get an
    // answer.
    if (dbus_message_get_type(m) != DBUS_MESSAGE_TYPE_METHOD_CALL) return;
    const std::string member = dbus_message_get_member(m), path = dbus_message_get_path(m);
    if (member == "GetClient") {
      const char* client = "/org/freedesktop/GeoClue2/Client/1";
      DBusMessage* r = dbus_message_new_method_return(m);
      dbus_message_append_args(r, DBUS_TYPE_OBJECT_PATH, &client, DBUS_TYPE_INVALID);
      Reply(r);
    } else if (member == "Set") {
      DBusMessageIter it, var;
      dbus_message_iter_init(m, &it);
      // The arguments of Set are interface, property name and variant, so this steps over the
      // interface.
      dbus_message_iter_next(&it);
      const char* name = nullptr;
      dbus_message_iter_get_basic(&it, &name);
      dbus_message_iter_next(&it);
      dbus_message_iter_recurse(&it, &var);
      if (std::string(name) == "DesktopId" && dbus_message_iter_get_arg_type(&var) == DBUS_TYPE_STRING) {
        const char* id = nullptr;
        dbus_message_iter_get_basic(&var, &id);
        desktopId = id;
      } else if (std::string(name) == "RequestedAccuracyLevel" && dbus_message_iter_get_arg_type(&var) == DBUS_TYPE_UINT32) {
        dbus_uint32_t level = 0;
        dbus_message_iter_get_basic(&var, &level);
        accuracy = level;
      }
      Reply(dbus_message_new_method_return(m));
    } else if (member == "Start") {
      if (mode_ == Mode::RefuseStart)
        Reply(dbus_message_new_error(m, "org.freedesktop.DBus.Error.AccessDenied", "not allowed"));
      else
        Reply(dbus_message_new_method_return(m));
    } else if (member == "Stop") {
      ++stops;
      Reply(dbus_message_new_method_return(m));
    } else if (member == "Get") {
      const char *iface = nullptr, *name = nullptr;
      dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &iface, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
      const std::string n = name ? name : "";
      if (n == "Location") {
        // The count rises before the comparison: asks 1 and 2 read "/", ask 3 and later ones read
        // the location object.
        const char* where = ++locationAsks >= 3 ? "/org/freedesktop/GeoClue2/Location/1" : "/";
        ReplyVariant(m, DBUS_TYPE_OBJECT_PATH, &where);
      } else if (n == "Latitude" || n == "Longitude") {
        const double v = n == "Latitude" ? 48.8566 : 2.3522;
        ReplyVariant(m, DBUS_TYPE_DOUBLE, &v);
      } else {
        Reply(dbus_message_new_error(m, "org.freedesktop.DBus.Error.UnknownProperty", path.c_str()));
      }
    }
  }
  Mode mode_;
  DBusConnection* conn_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class LocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves out the test body, but TearDown still runs.
    if (!bus.up()) GTEST_SKIP() << "dbus-daemon could not start";
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().c_str(), 1);
    zv::LocationService::Install(nullptr);  // a fresh GeoClue client
  }
  void TearDown() override {
    zv::LocationService::Get().Stop();
    zv::LocationService::Install(nullptr);
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  }
  // Polls like frames until the status leaves Initializing; counts the polls.
  static int PollUntilSettled() {
    zv::LocationService& l = zv::LocationService::Get();
    int polls = 0;
    // The limit of 3000 polls ends a hang after some three seconds; the status is then still
    // Initializing and the caller's check fails.
    while (l.status() == zv::LocationStatus::Initializing && polls < 3000) {
      l.Poll();
      ++polls;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return polls;
  }
  PrivateBus bus;
};

TEST_F(LocationTest, AFixArrivesAfterTheServiceHasStarted) {
  GeoClueStandIn geoclue(bus.address(), GeoClueStandIn::Mode::FixAfterThreeAsks);
  zv::LocationService& l = zv::LocationService::Get();
  ASSERT_TRUE(l.isEnabledByUser());
  l.Start("com.zorvane.runner");
  EXPECT_EQ(l.status(), zv::LocationStatus::Initializing) << "Start only sends the first call";
  const int polls = PollUntilSettled();
  ASSERT_EQ(l.status(), zv::LocationStatus::Running);
  EXPECT_GT(polls, 3) << "the steps took several polls, none of them waiting";
  EXPECT_DOUBLE_EQ(l.latitude(), 48.8566);
  EXPECT_DOUBLE_EQ(l.longitude(), 2.3522);
  EXPECT_GE(geoclue.locationAsks.load(), 3);
  EXPECT_EQ(geoclue.desktopId, "com.zorvane.runner");
  EXPECT_EQ(geoclue.accuracy.load(), 4u) << "city accuracy is enough for a country";
  l.Stop();
  // The stop is counted on the other thread, so it gets up to about a second to arrive.
  for (int i = 0; i < 500 && geoclue.stops == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(geoclue.stops.load(), 1);
  EXPECT_EQ(l.status(), zv::LocationStatus::Stopped);
}

TEST_F(LocationTest, ARefusalOrNoGeoClueReadsAsFailed) {
  {
    GeoClueStandIn geoclue(bus.address(), GeoClueStandIn::Mode::RefuseStart);
    zv::LocationService::Get().Start("com.zorvane.runner");
    PollUntilSettled();
    EXPECT_EQ(zv::LocationService::Get().status(), zv::LocationStatus::Failed) << "the user said no";
  }
  zv::LocationService::Install(nullptr);
  zv::LocationService::Get().Start("com.zorvane.runner");
  PollUntilSettled();
  EXPECT_EQ(zv::LocationService::Get().status(), zv::LocationStatus::Failed) << "nothing owns the GeoClue name";
}

// Uses no fixture, so no daemon is started, and expects the failure straight from Start without a
// poll.
TEST(LocationNoBus, WithoutASystemBusNothingIsOffered) {
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zorvane/bus", 1);
  zv::LocationService::Install(nullptr);
  EXPECT_FALSE(zv::LocationService::Get().isEnabledByUser());
  zv::LocationService::Get().Start("com.zorvane.runner");
  EXPECT_EQ(zv::LocationService::Get().status(), zv::LocationStatus::Failed);
  zv::LocationService::Install(nullptr);
  ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

}  // namespace
#endif  // ZV_HAVE_DBUS
