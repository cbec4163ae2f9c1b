// The reverse-geocoding answer and request path (see geocode_answer.h).
#include "pursuer/geocode_answer.h"

#include <cctype>
#include <cstdio>

#include "platform/net/xml_reader.h"

// A build that reads no XML reads no answer: the language's code stays.
std::string CountryFromGeocodeAnswer(std::string_view xml) {
  zv::XmlDocument doc;
  if (!doc.Load(xml)) return "";
  const zv::XmlNode status = doc.Find("status");
  if (!status || status.Text() != "OK") return "";
  const zv::XmlNode result = doc.Find("result");
  std::string candidate;
  bool found = false;
  for (zv::XmlNode component = result.FirstChild(); component; component = component.Next()) {
    if (component.Name() != "address_component") continue;
    for (zv::XmlNode child = component.FirstChild(); child; child = child.Next()) {
      // A short name after the country type belongs to nothing the walk keeps.
      if (child.Name() == "short_name" && !found) candidate = child.Text();
      else if (child.Name() == "type" && child.Text() == "country") found = true;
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
