// The rival-list loader (see load_list_enemy.h).
#include "pursuer/load_list_enemy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/store/kv_store.h"
#include "platform/time/time.h"
#include "runner/hero_catalogue.h"
#include "runner/hero_controller.h"
#include "state/modules.h"
#include "state/run_recorder.h"
#include "state/save_load_data.h"

namespace {
// Posts the finished run, then refills the rival lists in Modules. CallStart clears the old state
// and takes either the country or the friends path; in both, PostScore sets statusPost once the
// service answers, and a method that calls itself again each second waits for that before
// fetching. FillLists then writes three parallel lists in which one index means one rival.
// generation_ ties each answer to the CallStart that asked for it.
constexpr int kRivalsShown = 5;
constexpr std::size_t kNameLimit = 24;  // characters, as the service takes them

// At most 24 characters of UTF-8 text with control characters dropped.
std::string ServiceName(const std::string& text) {
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size() && characters < kNameLimit;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (c < 0x20 || c == 0x7F || i + len > text.size()) {
      ++i;
      continue;
    }
    out.append(text, i, len);
    i += len;
    ++characters;
  }
  return out;
}
}  // namespace

LoadListEnemy* LoadListEnemy::InScene() {
  return Modules::rivalsObject ? Modules::rivalsObject->GetComponent<LoadListEnemy>() : nullptr;
}

LoadListEnemy::LoadListEnemy() {
  Method("PostScoreWorld", &LoadListEnemy::PostScoreWorld);
  Method("PostScoreFBNew", &LoadListEnemy::PostScoreFBNew);
  Method("GetScoreFBNew", &LoadListEnemy::GetScoreFBNew);
}

void LoadListEnemy::Start() {
  ScoreService::Get().LoadAccount();
  CallStart();
}

void LoadListEnemy::Update() {
  // Only time in play is counted, so menus and pauses do not lengthen the run that is posted.
  if (Modules::statusGame == StatusGame::play) runSeconds += zv::Time::deltaTime;
}

ScoreService::Player LoadListEnemy::CurrentPlayer() {
  ScoreService::Player p;
  // The name the player chose; a player without one has an empty name (the
  // no-name text shown on screen is never sent as a name).
  p.name = ServiceName(Modules::playerName);
  p.country = ScoreService::ServiceCountry(SaveLoadData::LoadData("CodeCountry", true));
  for (std::size_t i = 0; i < HeroCatalogue::heroes.size(); ++i)
    if (const zv::GameObject* hero = HeroCatalogue::heroes[i].get())
      if (const auto* h = hero->GetComponent<HeroController>(); h && h->idHero == Modules::codeHeroUse)
        p.character = static_cast<int>(std::min<std::size_t>(i, 63));
  return p;
}

void LoadListEnemy::FillLists(const std::vector<ScoreEntry>& entries, float best, const std::string& ownCode) {
  // Only scores strictly above the best qualify: with best 500, entries of 500, 650 and 800 become
  // 800, 650. The player's own entry is left out when its code is known, and the stable sort keeps
  // equal scores in the order received.
  std::vector<const ScoreEntry*> above;
  for (const ScoreEntry& e : entries)
    if (e.score > best && (ownCode.empty() || e.friendCode != ownCode)) above.push_back(&e);
  std::stable_sort(above.begin(), above.end(), [](const ScoreEntry* a, const ScoreEntry* b) { return a->score > b->score; });
  Modules::fbNameEnemy.clear();
  Modules::fbHighScore.clear();
  Modules::fbAvatarEnemy.clear();
  for (const ScoreEntry* e : above) {
    Modules::fbNameEnemy.push_back(e->name);
    Modules::fbHighScore.push_back(e->score);
    const auto& icons = HeroCatalogue::avatarIcons;
    // An index outside the icon list gets the plain "avatar", so every rival still adds one item
    // to each list.
    Modules::fbAvatarEnemy.push_back(e->character >= 0 && e->character < static_cast<int>(icons.size())
                                         ? icons[static_cast<std::size_t>(e->character)]
                                         : std::string("avatar"));
  }
}

void LoadListEnemy::RunEnded() {
  pendingScore = static_cast<int>(std::lround(std::max(0.0f, Modules::scorePlayer)));
  pendingSeconds = runSeconds;
  pendingRecord.clear();
  runSeconds = 0;
  // The service replays the record, so the post claims the record's own result.
  if (const RunRecord* record = RunRecorder::LastRecord(); record && record->ended && record->verifiable) {
    pendingRecord = ScoreService::Base64(EncodeRunRecord(*record));
    pendingScore = static_cast<int>(std::lround(std::max(0.0f, record->result.score)));
    pendingSeconds = record->result.seconds;
    // A new best waits in the profile until the service has taken it, so a post
    // lost to a failed connection is sent again later, record and all.
    if (Modules::bestRun > Modules::bestRunPosted && std::lround(Modules::bestRun) == pendingScore) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.9g", pendingSeconds);
      SaveLoadData::SaveData(kKeyBestRecord, pendingRecord, false);
      SaveLoadData::SaveData(kKeyBestRecordSeconds, seconds, false);
      zv::KeyValueStore::Main().Flush();
    }
  }
  CallStart();
}

void LoadListEnemy::CallStart() {
  // Raised first, so a late callback with an older number returns early and can neither set
  // statusPost nor refill the lists cleared here.
  ++generation_;
  statusPost = false;
  Modules::fbAvatarEnemy.clear();
  Modules::fbNameEnemy.clear();
  Modules::fbHighScore.clear();
  // The generation number does not cover delayed calls, so they are cancelled by name; otherwise
  // an old waiting chain would go on beside the new one.
  CancelInvoke("PostScoreWorld");
  CancelInvoke("PostScoreFBNew");
  CancelInvoke("GetScoreFBNew");
  if (!ScoreService::Get().online()) {
    ScoreService::Get().RefreshBoards("", 0);  // every board says offline
    return;
  }
  if (Modules::countryEnemy == 1) {
    PostScore();
    Invoke("PostScoreWorld", 0);
  } else {
    Invoke("PostScoreFBNew", 0);
    Invoke("GetScoreFBNew", 0);
  }
}

void LoadListEnemy::PostScoreWorld() {
  if (!statusPost) {
    Invoke("PostScoreWorld", 1.0f);
    return;
  }
  GetScoreCountry();
}

// Posts the run waiting (or, with none, makes sure the account is there), then
// marks the post done whatever the answer: the lists are fetched either way.
void LoadListEnemy::PostScore() {
  zv::Ref<LoadListEnemy> self(this);
  const int generation = generation_;
  auto finished = [self, generation] {
    LoadListEnemy* me = self.get();
    if (!me || me->generation_ != generation) return;
    me->statusPost = true;
    me->AfterPost();
  };
  ScoreService& service = ScoreService::Get();
  auto posted = [finished](int score) {
    return [finished, score](const ScoreService::PostResult& result) {
      if (result.ok || result.refused) {
        // Taken, ranked or kept by the service for its replay, or refused for good:
        // either way it need not be sent again.
        Modules::NoteBestPosted(static_cast<float>(
            result.refused ? score : result.pending ? std::max(result.best, score) : result.best));
        if (Modules::bestRunPosted >= Modules::bestRun && !SaveLoadData::LoadData(kKeyBestRecord, false).empty()) {
          SaveLoadData::SaveData(kKeyBestRecord, "", false);
          SaveLoadData::SaveData(kKeyBestRecordSeconds, "", false);
          zv::KeyValueStore::Main().Flush();
        }
      }
      finished();
    };
  };
  if (pendingScore >= 0 && pendingSeconds > 0) {
    const int score = pendingScore;
    const double seconds = pendingSeconds;
    pendingScore = -1;
    service.PostScore(CurrentPlayer(), score, seconds, pendingRecord, posted(score));
  } else if (Modules::bestRun > Modules::bestRunPosted && Modules::bestRunSeconds > 0) {
    // A best run the service never acknowledged (played offline, or its post was
    // lost): posted now with the record kept for it, so the boards rank the best
    // the player's line shows once its replay agrees.
    pendingScore = -1;
    const std::string record = SaveLoadData::LoadData(kKeyBestRecord, false);
    const double recordSeconds = std::atof(SaveLoadData::LoadData(kKeyBestRecordSeconds, false).c_str());
    const int best = static_cast<int>(std::lround(Modules::bestRun));
    service.PostScore(CurrentPlayer(), best, !record.empty() && recordSeconds > 0 ? recordSeconds : Modules::bestRunSeconds,
                      record, posted(best));
  } else {
    pendingScore = -1;
    service.EnsurePlayer(CurrentPlayer(), [finished](bool) { finished(); });
  }
}

void LoadListEnemy::AfterPost() {
  ScoreService::Get().RefreshBoards(SaveLoadData::LoadData("CodeCountry", true),
                                    static_cast<int>(std::lround(Modules::bestRun)));
}

void LoadListEnemy::GetScoreCountry() {
  zv::Ref<LoadListEnemy> self(this);
  const int generation = generation_;
  const std::string country = ScoreService::ServiceCountry(SaveLoadData::LoadData("CodeCountry", true));
  // Captured once, so the answer is filtered against the best that was asked about even if
  // totalScore has changed meanwhile.
  const float best = Modules::totalScore;
  ScoreService::Get().FetchRivals(country, static_cast<int>(std::lround(best)), kRivalsShown,
                                  [self, generation, best](bool ok, const std::vector<ScoreEntry>& entries) {
                                    LoadListEnemy* me = self.get();
                                    // A stale or failed answer returns here, leaving the lists as
                                    // they are.
                                    if (!me || me->generation_ != generation || !ok) return;
                                    FillLists(entries, best, ScoreService::Get().friendCode());
                                  });
}

void LoadListEnemy::PostScoreFBNew() { PostScore(); }

void LoadListEnemy::GetScoreFBNew() {
  if (!statusPost) {
    Invoke("GetScoreFBNew", 1.0f);
    return;
  }
  zv::Ref<LoadListEnemy> self(this);
  const int generation = generation_;
  const float best = Modules::totalScore;
  // No score goes with this request, so it is FillLists that cuts the friends down to those above
  // the best.
  ScoreService::Get().FetchFriends([self, generation, best](bool ok, const std::vector<ScoreEntry>& entries) {
    LoadListEnemy* me = self.get();
    if (!me || me->generation_ != generation || !ok) return;
    FillLists(entries, best, ScoreService::Get().friendCode());
  });
}
