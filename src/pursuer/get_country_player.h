// GetCountryPlayer: works out the player's country code, saved (checked) under
// "CodeCountry". At start an empty or "Null" code becomes the table entry of the
// system language. Then, when a geocoding host is configured ("geocode.host" in
// content/config.json; empty means off) and the system offers a location
// service, it asks for the location (at most 20 one-second waits while the
// service is still starting), stops the service, and asks the geocoding host over
// HTTPS which country that is. Any failure leaves the language-based code, silently.
#pragma once
#include <string>

#include "platform/object/component.h"
#include "state/country_codes.h"

class GetCountryPlayer : public zv::ComponentT<GetCountryPlayer>, public CountryCodes {
 public:
  std::string nameVarCodeCountry = "CodeCountry";
  int waitsLeft = 20;  // one-second waits for the location service
  bool locating = false;

  GetCountryPlayer();
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void CheckLocation();  // delayed call, once a second while locating

 private:
  void AskGeocoder(double latitude, double longitude);
  void StopLocation();
  int request_ = 0;
};
