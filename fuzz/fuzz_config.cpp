// The configuration (content/config.json): its check and the values read from it.
#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "platform/device/device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const nlohmann::json config = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
  const std::string error = zv::Device::CheckConfig(config, "config.json");
  const std::string store = zv::Device::ConfigText(config, "storeFileName", zv::Device::kDefaultStoreFileName);
  zv::Device::ConfigText(config, "applicationIdentifier", "x");
  // Accepted means the profile stays inside the data folder.
  if (error.empty()) fuzz::Check(!store.empty() && store.find('/') == std::string::npos && store != "..");
  else fuzz::Check(error.rfind("config.json: ", 0) == 0);
  return 0;
}
