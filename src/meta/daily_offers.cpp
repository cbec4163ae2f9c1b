// The day's offers (see daily_offers.h). The draws use their own small generator,
// not the game's shared one: the same date must give the same offers on every
// machine, and drawing them must not shift the random stream of a run.
#include "meta/daily_offers.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "state/profile_codec.h"
#include "state/save_load_data.h"

namespace {

// splitmix64: tiny, fully specified, the same everywhere.
class DayRandom {
 public:
  explicit DayRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Whole number in [0, n); 0 when n <= 0.
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  int In(OfferRange r) { return r.lo + Below(r.hi - r.lo + 1); }

 private:
  uint64_t state_;
};

uint64_t DaySeed(const zv::LocalDateTime& day, uint64_t salt) {
  return (static_cast<uint64_t>(day.year) * 10000 + static_cast<uint64_t>(day.month) * 100 +
          static_cast<uint64_t>(day.day)) *
             0x2545F4914F6CDD1Dull ^
         salt;
}

// Enough tries to find a new offer among tables of a handful of entries.
constexpr int kTries = 200;

}  // namespace

std::string DailyOffers::DayTag(const zv::LocalDateTime& day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", std::clamp(day.year, 0, 9999), std::clamp(day.month, 0, 99),
                std::clamp(day.day, 0, 99));
  return text;
}

std::vector<std::string> DailyOffers::Missions(const OfferTables& t, const zv::LocalDateTime& day) {
  std::vector<std::string> out;
  if (t.missionItems.empty() || t.missionRewards.empty()) return out;
  DayRandom rng(DaySeed(day, 0x4D495353));
  const std::string tag = "M" + DayTag(day);
  std::vector<std::string> drawn;  // the fields after the place, to keep the day's offers distinct
  for (int n = 0; n < t.perDay; ++n) {
    std::string body;
    for (int attempt = 0; attempt < kTries && body.empty(); ++attempt) {
      const MissionItemTable& item = t.missionItems[rng.Below(static_cast<int>(t.missionItems.size()))];
      const RewardTable& reward = t.missionRewards[rng.Below(static_cast<int>(t.missionRewards.size()))];
      const int steps = (reward.amount.hi - reward.amount.lo) / std::max(reward.step, 1);
      const int amount = reward.amount.lo + reward.step * rng.In({0, steps});
      std::string candidate = std::to_string(item.item) + ";" + std::to_string(rng.In(item.count)) + ";" +
                              std::to_string(reward.kind) + ";" + std::to_string(amount);
      if (std::find(drawn.begin(), drawn.end(), candidate) == drawn.end()) body = std::move(candidate);
    }
    if (body.empty()) break;  // the tables hold fewer distinct offers than perDay
    drawn.push_back(body);
    out.push_back(tag + ";" + std::to_string(n) + ";" + body);
  }
  return out;
}

std::vector<std::string> DailyOffers::Challenges(const OfferTables& t, const zv::LocalDateTime& day) {
  std::vector<std::string> out;
  if (t.words.empty() || t.challengeRewards.empty()) return out;
  DayRandom rng(DaySeed(day, 0x43484C47));
  std::vector<std::string> words = t.words;
  for (size_t i = words.size(); i > 1; --i) std::swap(words[i - 1], words[rng.Below(static_cast<int>(i))]);
  const std::string tag = "C" + DayTag(day);
  const int count = std::min(t.perDay, static_cast<int>(words.size()));
  for (int n = 0; n < count; ++n) {
    const RewardTable& reward = t.challengeRewards[rng.Below(static_cast<int>(t.challengeRewards.size()))];
    out.push_back(tag + ";" + std::to_string(n) + ";" + words[n] + ";" + std::to_string(reward.kind) + ";" +
                  std::to_string(reward.amount.lo) + "," + std::to_string(reward.amount.hi));
  }
  return out;
}

std::string DailyOffers::Next(const std::vector<std::string>& dayList, const std::string& lastTaken) {
  if (dayList.empty()) return "";
  const std::vector<std::string> taken = profile_codec::SplitList(lastTaken);
  const std::vector<std::string> first = profile_codec::SplitList(dayList.front());
  // Taken today: the offer after it; taken another day (or never): the day's first.
  if (taken.size() < 2 || taken[0] != first[0]) return dayList.front();
  for (size_t i = 0; i + 1 < dayList.size(); ++i)
    if (profile_codec::SplitList(dayList[i])[1] == taken[1]) return dayList[i + 1];
  return "";
}

std::string DailyOffers::LastTaken(const char* key) { return SaveLoadData::LoadData(key, true); }

void DailyOffers::NoteTaken(const char* key, const std::string& code) { SaveLoadData::SaveData(key, code, true); }
