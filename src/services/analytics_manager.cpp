// The attribution link (see analytics_manager.h).
#include "services/analytics_manager.h"

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"

bool AnalyticsManager::IsWellFormedKey(const std::string& key) {
  if (key.size() != 32) return false;
  for (char c : key)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

void AnalyticsManager::Init() {
  const char* fromEnvironment = std::getenv("ZORVANE_ATTRIBUTION_KEY");
  API_KEY = fromEnvironment && fromEnvironment[0]
                ? std::string(fromEnvironment)
                : zv::Device::ConfigText(zv::Device::config(), "attributionKey", "");
  connected = false;
  if (API_KEY.empty()) return;  // nothing to connect to: the usual desktop case
  // The message names where the key came from, never the key itself.
  if (!IsWellFormedKey(API_KEY)) {
    zv::LogWarning(std::string("the attribution key from ") +
                   (fromEnvironment && fromEnvironment[0] ? "ZORVANE_ATTRIBUTION_KEY" : "content/config.json") +
                   " is not 32 upper-case letters and digits; attribution stays off");
    API_KEY.clear();
    return;
  }
  // No attribution client exists for the desktop: the key is kept, nothing connects.
}

void AnalyticsManager::Start() {
  Init();
  Instance = this;
  zv::Engine::Get().DontDestroyOnLoad(gameObject());
}

void AnalyticsManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}
