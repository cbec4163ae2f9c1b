// GeoClue 2 over the system D-Bus with libdbus, one call at a time, each polled
// with a zero timeout (see location.h). The steps: Hello, Manager.GetClient,
// set DesktopId and RequestedAccuracyLevel, Client.Start, then the client's
// Location property read until it names a location object, whose Latitude and
// Longitude are read.
#include "platform/device/location.h"

#include <sys/stat.h>

#include <cstdlib>
#include <functional>

#ifdef ZV_HAVE_DBUS
#include <dbus/dbus.h>
#endif

namespace zv {

namespace {
// The one slot that Get fills and Install replaces. It is built on first use, so it does not
// depend on the order of static initialisation.
std::unique_ptr<LocationService>& Installed() {
  static std::unique_ptr<LocationService> service;
  return service;
}

#ifdef ZV_HAVE_DBUS
constexpr const char* kGeoClue = "org.freedesktop.GeoClue2";
constexpr const char* kClientIface = "org.freedesktop.GeoClue2.Client";
constexpr const char* kProps = "org.freedesktop.DBus.Properties";
constexpr unsigned kCityAccuracy = 4;

std::string SystemBusAddress() {
  const char* env = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  return env && *env ? env : "unix:path=/run/dbus/system_bus_socket";
}

// A chain of calls driven by Poll. At most one call is outstanding, held in pending_, and then_ is
// what to do with its reply; each continuation sends the next call. Any error ends in Fail, which
// drops the connection. The continuations capture this, so the object must stay where it is while
// a request runs.
class GeoClueLocation : public LocationService {
 public:
  ~GeoClueLocation() override { Close(); }

  bool isEnabledByUser() override {
    // Without a system bus socket there is no location service to ask.
    const std::string address = SystemBusAddress();
    // Only a plain socket path can be looked up on disk; other address forms count as available
    // and Start finds out. The prefix is 10 characters long, hence the substr below.
    if (address.rfind("unix:path=", 0) != 0) return true;
    struct stat st {};
    return ::stat(address.substr(10).c_str(), &st) == 0;
  }

  void Start(const std::string& applicationId) override {
    // A second Start abandons the request in progress and begins again on a new connection.
    Close();
    appId_ = applicationId;
    DBusError err;
    dbus_error_init(&err);
    // A private connection may be closed by its owner; a shared one from libdbus must not be.
    conn_ = dbus_connection_open_private(SystemBusAddress().c_str(), &err);
    dbus_error_free(&err);
    if (!conn_) {
      status_ = LocationStatus::Failed;
      return;
    }
    // Losing the bus must not end the process; Poll reports it as Failed instead.
    dbus_connection_set_exit_on_disconnect(conn_, false);
    status_ = LocationStatus::Initializing;
    // A connection opened by address is not yet registered, and the bus requires Hello before
    // other messages.
    Call(dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello"),
         [this](DBusMessage*) { GetClient(); });
  }

  void Stop() override {
    if (conn_ && !client_.empty()) {
      DBusMessage* m = dbus_message_new_method_call(kGeoClue, client_.c_str(), kClientIface, "Stop");
      dbus_connection_send(conn_, m, nullptr);
      dbus_message_unref(m);
      // The message is only queued by the send, and closing straight after could lose it, so it is
      // flushed out first.
      dbus_connection_flush(conn_);
    }
    Close();
    // A failure stays readable after Stop; the next Start clears it.
    if (status_ != LocationStatus::Failed) status_ = LocationStatus::Stopped;
  }

  void Poll() override {
    if (!conn_) return;
    // False means the connection is gone.
    if (!dbus_connection_read_write(conn_, 0)) {
      Fail();
      return;
    }
    // Reading only fills the incoming queue; dispatching is what marks a pending call as
    // completed.
    while (dbus_connection_dispatch(conn_) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    // The last answer held no location yet. Asking here rather than in the reply handler limits
    // the question to one per Poll.
    if (!pending_ && waitingFix_) {
      waitingFix_ = false;
      AskLocation();
      return;
    }
    if (!pending_ || !dbus_pending_call_get_completed(pending_)) return;
    DBusMessage* reply = dbus_pending_call_steal_reply(pending_);
    dbus_pending_call_unref(pending_);
    pending_ = nullptr;
    // The slot and the continuation are emptied before the continuation runs, because it usually
    // sends the next call and fills both again. Moving it to a local also keeps the running
    // closure alive while then_ is overwritten.
    auto next = std::move(then_);
    if (!reply || dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR) {
      if (reply) dbus_message_unref(reply);
      Fail();
      return;
    }
    next(reply);
    // Released only after the continuation, whose strings and iterators point into the message.
    dbus_message_unref(reply);
  }

  LocationStatus status() const override { return status_; }
  double latitude() const override { return latitude_; }
  double longitude() const override { return longitude_; }

 private:
  // Safe to repeat. The pending call is cancelled before its connection goes; status and
  // coordinates are left for the caller to decide.
  void Close() {
    if (pending_) {
      dbus_pending_call_cancel(pending_);
      dbus_pending_call_unref(pending_);
      pending_ = nullptr;
    }
    if (conn_) {
      dbus_connection_close(conn_);
      dbus_connection_unref(conn_);
      conn_ = nullptr;
    }
    client_.clear();
    waitingFix_ = false;
  }
  void Fail() {
    Close();
    status_ = LocationStatus::Failed;
  }
  void Call(DBusMessage* m, std::function<void(DBusMessage*)> then) {
    // libdbus can report success yet give no pending call when the connection is already lost, so
    // the pointer is checked too. Ownership of the message passes to this method on every path.
    if (!m || !dbus_connection_send_with_reply(conn_, m, &pending_, 10000) || !pending_) {
      if (m) dbus_message_unref(m);
      Fail();
      return;
    }
    dbus_message_unref(m);
    then_ = std::move(then);
  }
  static bool ReadPath(DBusMessage* reply, std::string& out) {
    const char* path = nullptr;
    if (!dbus_message_get_args(reply, nullptr, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID)) return false;
    // Copied, since the pointer belongs to the reply.
    out = path;
    return true;
  }
  // A Set of one property of the client; `append` writes its variant value.
  DBusMessage* SetProperty(const char* name, int type, const void* value) {
    DBusMessage* m = dbus_message_new_method_call(kGeoClue, client_.c_str(), kProps, "Set");
    DBusMessageIter it, var;
    dbus_message_iter_init_append(m, &it);
    const char* iface = kClientIface;
    dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &iface);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &name);
    // A variant carries its own signature: here one type code and the terminating zero.
    const char sig[2] = {static_cast<char>(type), 0};
    dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, sig, &var);
    // The value is passed by address, a string as the address of its char pointer. It is copied
    // into the message, so callers may pass locals.
    dbus_message_iter_append_basic(&var, type, value);
    dbus_message_iter_close_container(&it, &var);
    return m;
  }
  void GetClient() {
    Call(dbus_message_new_method_call(kGeoClue, "/org/freedesktop/GeoClue2/Manager", "org.freedesktop.GeoClue2.Manager",
                                      "GetClient"),
         [this](DBusMessage* reply) {
           // The client's path is needed by all the steps below, and the identifier and accuracy
           // are set before Start asks for a location.
           if (!ReadPath(reply, client_)) return Fail();
           const char* id = appId_.c_str();
           Call(SetProperty("DesktopId", DBUS_TYPE_STRING, &id), [this](DBusMessage*) {
             const dbus_uint32_t level = kCityAccuracy;
             Call(SetProperty("RequestedAccuracyLevel", DBUS_TYPE_UINT32, &level), [this](DBusMessage*) {
               Call(dbus_message_new_method_call(kGeoClue, client_.c_str(), kClientIface, "Start"),
                    [this](DBusMessage*) { AskLocation(); });
             });
           });
         });
  }
  // Reads a variant property of `path` on `iface` and hands its value iterator on.
  void GetProperty(const std::string& path, const char* iface, const char* name,
                   std::function<void(DBusMessageIter&)> then) {
    DBusMessage* m = dbus_message_new_method_call(kGeoClue, path.c_str(), kProps, "Get");
    dbus_message_append_args(m, DBUS_TYPE_STRING, &iface, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    Call(m, [this, then = std::move(then)](DBusMessage* reply) {
      DBusMessageIter it, var;
      // The answer to Get is a single variant; recursing steps inside it to the value. The
      // iterator is valid only while the continuation runs.
      if (!dbus_message_iter_init(reply, &it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_VARIANT) return Fail();
      dbus_message_iter_recurse(&it, &var);
      then(var);
    });
  }
  // The client's Location is "/" until the first fix: asked again on the next
  // Poll, until the caller's own limit runs out.
  void AskLocation() {
    GetProperty(client_, kClientIface, "Location", [this](DBusMessageIter& var) {
      if (dbus_message_iter_get_arg_type(&var) != DBUS_TYPE_OBJECT_PATH) return Fail();
      const char* path = nullptr;
      dbus_message_iter_get_basic(&var, &path);
      if (std::string(path) == "/") {
        waitingFix_ = true;  // asked again by the next Poll
        return;
      }
      // Kept as a member because the longitude is requested after this reply has been freed.
      location_ = path;
      GetProperty(location_, "org.freedesktop.GeoClue2.Location", "Latitude", [this](DBusMessageIter& lat) {
        if (dbus_message_iter_get_arg_type(&lat) != DBUS_TYPE_DOUBLE) return Fail();
        dbus_message_iter_get_basic(&lat, &latitude_);
        GetProperty(location_, "org.freedesktop.GeoClue2.Location", "Longitude", [this](DBusMessageIter& lng) {
          if (dbus_message_iter_get_arg_type(&lng) != DBUS_TYPE_DOUBLE) return Fail();
          dbus_message_iter_get_basic(&lng, &longitude_);
          // Set only when both coordinates are in, so Running never goes with half a position. No
          // further call is sent from here, so the position stays as read.
          status_ = LocationStatus::Running;
        });
      });
    });
  }

  DBusConnection* conn_ = nullptr;
  DBusPendingCall* pending_ = nullptr;
  std::function<void(DBusMessage*)> then_;
  std::string appId_, client_, location_;
  LocationStatus status_ = LocationStatus::Stopped;
  bool waitingFix_ = false;
  double latitude_ = 0, longitude_ = 0;
};
#endif

// Where D-Bus is not built in there is no location service.
class NoLocation : public LocationService {
 public:
  bool isEnabledByUser() override { return false; }
  // Fails at once, so a caller waiting on the status is not left waiting.
  void Start(const std::string&) override { status_ = LocationStatus::Failed; }
  void Stop() override {}
  void Poll() override {}
  LocationStatus status() const override { return status_; }
  double latitude() const override { return 0; }
  double longitude() const override { return 0; }

 private:
  LocationStatus status_ = LocationStatus::Stopped;
};
}  // namespace

LocationService& LocationService::Get() {
  auto& s = Installed();
#ifdef ZV_HAVE_DBUS
  if (!s) s = std::make_unique<GeoClueLocation>();
#else
  if (!s) s = std::make_unique<NoLocation>();
#endif
  return *s;
}

// The previous service is destroyed here, so references obtained earlier from Get end with it.
// Installing null makes the next Get create the default again.
void LocationService::Install(std::unique_ptr<LocationService> service) { Installed() = std::move(service); }

}  // namespace zv
