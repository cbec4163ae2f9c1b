// The day's missions and challenges, drawn from the tables of
// content/missions/offers.json with a generator seeded by the local date alone, so
// every player sees the same offers on the same day and another day brings others.
// A day holds `perDay` distinct offers of each sort; they are offered in order, each
// after the one last taken (adopted) today, so an offer taken or completed today is
// not offered again. Codes:
//   mission   "M<yyyymmdd>;<n>;kind;count;reward;amount"
//   challenge "C<yyyymmdd>;<n>;WORD;reward;min,max"
// where n is the offer's place in the day's list.
#pragma once
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "state/saved_keys.h"

struct OfferRange {
  int lo = 0, hi = 0;  // both included
};

struct MissionItemTable {
  int item = 0;  // index into the mission pickup kinds
  OfferRange count;
};

struct RewardTable {
  int kind = 0;      // 0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters
  OfferRange amount;  // missions: the amount paid; challenges: min and max of the code
  int step = 1;      // missions: amounts are drawn in steps of this size from amount.lo
};

struct OfferTables {
  int perDay = 0;
  std::vector<MissionItemTable> missionItems;
  std::vector<RewardTable> missionRewards;
  std::vector<std::string> words;
  std::vector<RewardTable> challengeRewards;
};

class DailyOffers {
 public:
  static inline OfferTables tables;

  // The day's lists, in offer order.
  static std::vector<std::string> Missions(const OfferTables& t, const zv::LocalDateTime& day);
  static std::vector<std::string> Challenges(const OfferTables& t, const zv::LocalDateTime& day);

  // The offer that follows `lastTaken` in the day's list: the first one when
  // `lastTaken` is from another day (or empty), "" once the day's list is used up.
  static std::string Next(const std::vector<std::string>& dayList, const std::string& lastTaken);

  // "20261225": the day part of the codes' first field.
  static std::string DayTag(const zv::LocalDateTime& day);

  // The record of the offer last taken today, kept in the profile (checked store).
  static constexpr const char* kMissionTakenKey = saved_keys::kMissionTaken;
  static constexpr const char* kChallengeTakenKey = saved_keys::kChallengeTaken;
  static std::string LastTaken(const char* key);
  static void NoteTaken(const char* key, const std::string& code);
};
