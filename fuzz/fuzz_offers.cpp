// The daily offers' tables (missions/offers.json), loaded with the rest of the
// shipped content: a file that loads draws only codes that parse.
#include "fuzz_support.h"
#include "meta/daily_offers.h"
#include "meta/missions_content.h"
#include "state/modules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshEngine();
  std::string error;
  if (!MissionsContent::LoadFrom(fuzz::ContentWith("missions/offers.json", fuzz::Text(data, size)), error)) {
    fuzz::Check(!error.empty());
  } else {
    const zv::LocalDateTime day{2026, 12, 25, 12, 0, 0};
    for (const std::string& code : DailyOffers::Missions(DailyOffers::tables, day))
      fuzz::Check(MissionsContent::CheckMissionCode(code, Modules::listMissions.size()).empty());
    for (const std::string& code : DailyOffers::Challenges(DailyOffers::tables, day))
      fuzz::Check(MissionsContent::CheckChallengeCode(code, MissionsContent::Letters()).empty());
  }
  fuzz::FreshEngine();
  return 0;
}
