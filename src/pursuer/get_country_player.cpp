// The player's country code (see get_country_player.h).
#include "pursuer/get_country_player.h"

#include <cctype>

#include "platform/device/device.h"
#include "platform/device/location.h"
#include "platform/net/http_client.h"
#include "platform/store/kv_store.h"
#include "pursuer/geocode_answer.h"
#include "state/save_load_data.h"

namespace {
// Settles the country code in two stages: one from the system language is stored at once, then a
// location lookup may replace it. Start starts the location service and schedules CheckLocation,
// which repeats until the service leaves Initializing or the waits run out, with Update polling in
// between. The position then goes to AskGeocoder, whose answer overwrites the saved code.
std::string GeocodeSetting(const char* field) {
  const nlohmann::json& cfg = zv::Device::config();
  if (!cfg.contains("geocode") || !cfg["geocode"].is_object()) return "";
  return zv::Device::ConfigText(cfg["geocode"], field, "");
}

// A host name (with an optional port) and nothing that could turn it into
// another address or path.
bool PlainHost(const std::string& host) {
  if (host.empty()) return false;
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':') return false;
  return true;
}
}  // namespace

GetCountryPlayer::GetCountryPlayer() { Method("CheckLocation", &GetCountryPlayer::CheckLocation); }

void GetCountryPlayer::Start() {
  // A code saved earlier skips only the language step; the location lookup below still runs and
  // may overwrite it.
  const std::string saved = SaveLoadData::LoadData(nameVarCodeCountry, true);
  if (saved.empty() || saved == "Null") {
    SaveLoadData::SaveData(nameVarCodeCountry, BoardCountry(zv::Device::systemLanguage()), true);
    zv::KeyValueStore::Main().Flush();
  }
  // Without a geocoding host a location would answer nothing: it is not asked for.
  if (!PlainHost(GeocodeSetting("host"))) return;
  zv::LocationService& location = zv::LocationService::Get();
  if (!location.isEnabledByUser()) return;
  location.Start(zv::Device::applicationIdentifier());
  locating = true;
  waitsLeft = 20;
  Invoke("CheckLocation", 1.0f);
}

void GetCountryPlayer::Update() {
  if (locating) zv::LocationService::Get().Poll();
}

void GetCountryPlayer::CheckLocation() {
  if (!locating) return;
  zv::LocationService& location = zv::LocationService::Get();
  // The count drops only while the service is initializing. Starting from 20, the twentieth check
  // reaches 0 and falls through, so the wait ends after about 20 seconds.
  if (location.status() == zv::LocationStatus::Initializing && --waitsLeft > 0) {
    Invoke("CheckLocation", 1.0f);
    return;
  }
  const bool running = location.status() == zv::LocationStatus::Running;
  // Copied before the service is stopped, so the request does not depend on what it reports
  // afterwards.
  const double lat = location.latitude(), lng = location.longitude();
  StopLocation();
  if (running) AskGeocoder(lat, lng);
}

void GetCountryPlayer::StopLocation() {
  // The flag makes a second call do nothing, so OnDestroy can call this whether or not
  // CheckLocation already has.
  if (!locating) return;
  locating = false;
  zv::LocationService::Get().Stop();
}

void GetCountryPlayer::AskGeocoder(double latitude, double longitude) {
  zv::net::HttpRequest r;
  // Always HTTPS with verified certificates: the host is a name, not a URL.
  r.url = "https://" + GeocodeSetting("host") +
          GeocodePath(static_cast<float>(latitude), static_cast<float>(longitude), GeocodeSetting("key"));
  r.connectTimeoutMs = 5000;
  r.timeoutMs = 10000;
  r.maxAnswerBytes = 256 * 1024;
  zv::Ref<GetCountryPlayer> self(this);
  request_ = zv::net::HttpClient::Get().Send(std::move(r), [self](const zv::net::HttpResponse& answer) {
    GetCountryPlayer* me = self.get();
    if (!me) return;
    // Cleared before the outcome is looked at, so OnDestroy does not cancel a request that has
    // already been answered.
    me->request_ = 0;
    if (!answer.ok()) return;
    const std::string code = CountryFromGeocodeAnswer(answer.body);
    if (code.empty()) return;
    SaveLoadData::SaveData(me->nameVarCodeCountry, code, true);
    zv::KeyValueStore::Main().Flush();
  });
}

void GetCountryPlayer::OnDestroy() {
  StopLocation();
  if (request_) zv::net::HttpClient::Get().Cancel(request_);
}
