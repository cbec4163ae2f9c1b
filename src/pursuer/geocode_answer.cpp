// The reverse-geocoding answer and request path (see geocode_answer.h).
#include "pursuer/geocode_answer.h"

#include <cctype>
#include <cstdio>

#ifdef ZV_HAVE_PUGIXML
#include <pugixml.hpp>

namespace {
bool Named(const pugi::xml_node& n, const char* name) { return std::string_view(n.name()) == name; }
}  // namespace

std::string CountryFromGeocodeAnswer(std::string_view xml) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size())) return "";
  const pugi::xml_node status = doc.find_node([](const pugi::xml_node& n) { return Named(n, "status"); });
  if (!status || std::string_view(status.text().get()) != "OK") return "";
  const pugi::xml_node result = doc.find_node([](const pugi::xml_node& n) { return Named(n, "result"); });
  std::string candidate;
  bool found = false;
  for (const pugi::xml_node& component : result.children()) {
    if (!Named(component, "address_component")) continue;
    for (const pugi::xml_node& child : component.children()) {
      // A short name after the country type belongs to nothing the walk keeps.
      if (Named(child, "short_name") && !found) candidate = child.text().get();
      else if (Named(child, "type") && std::string_view(child.text().get()) == "country") found = true;
    }
    if (found) break;
  }
  // The code is saved and sent to the score service: only two letters are taken.
  if (!found || candidate.size() != 2 || !std::isalpha(static_cast<unsigned char>(candidate[0])) ||
      !std::isalpha(static_cast<unsigned char>(candidate[1])))
    return "";
  for (char& c : candidate) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return candidate;
}
#else
// A build without pugixml reads no answer: the language's code stays.
std::string CountryFromGeocodeAnswer(std::string_view) { return ""; }
#endif

std::string GeocodePath(float latitude, float longitude, const std::string& key) {
  char lat[32], lng[32];
  std::snprintf(lat, sizeof lat, "%.7g", static_cast<double>(latitude));
  std::snprintf(lng, sizeof lng, "%.7g", static_cast<double>(longitude));
  std::string path = std::string("/maps/api/geocode/xml?latlng=") + lat + "," + lng + "&sensor=true";
  if (!key.empty()) {
    // The key goes into the query as it is only when it cannot change the query.
    for (char c : key)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return path;
    path += "&key=" + key;
  }
  return path;
}
