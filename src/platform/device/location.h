// The device's location service: GeoClue 2 on the system D-Bus, when the system
// offers it. Everything is asynchronous: Start sends the first call and each
// Poll (once per frame while started) reads what has arrived with a zero
// timeout, so no frame waits on the bus. The request asks for city accuracy,
// enough for a country. GeoClue itself asks the user (through its agent) and may
// refuse: that reads as Failed.
#pragma once
#include <memory>
#include <string>

namespace zv {

enum class LocationStatus { Stopped, Initializing, Running, Failed };

class LocationService {
 public:
  virtual ~LocationService() = default;
  // The system offers a location service the player can allow.
  virtual bool isEnabledByUser() = 0;
  virtual void Start(const std::string& applicationId) = 0;
  virtual void Stop() = 0;
  virtual void Poll() = 0;
  virtual LocationStatus status() const = 0;
  virtual double latitude() const = 0;
  virtual double longitude() const = 0;

  // The service the game uses: GeoClue over D-Bus (or none where D-Bus is not
  // built in). Tests may install another.
  static LocationService& Get();
  static void Install(std::unique_ptr<LocationService> service);
};

}  // namespace zv
