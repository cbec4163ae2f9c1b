// Reading a reverse-geocoding answer (XML) for the player's country: the first
// "status" must say "OK"; in the first "result", each "address_component" is
// walked in order, a "short_name" child making its text the candidate and a
// "type" child reading "country" marking the country as found; the walk stops
// after the first component that found it. The code is that candidate (so the
// last "short_name" before the "country" type), when it is two letters, upper-cased.
#pragma once
#include <string>
#include <string_view>

// The country code of the answer, or "" when the answer has none (not XML, a
// status other than OK, no country component, no candidate, not two letters).
std::string CountryFromGeocodeAnswer(std::string_view xml);

// The request's path and query for a position (each coordinate as the text of a
// 32-bit float, as the service expects); `key` is appended when not empty.
std::string GeocodePath(float latitude, float longitude, const std::string& key);
