// LoadListEnemy: fills the rival lists of Modules (fbNameEnemy, fbHighScore,
// fbAvatarEnemy) from the score service. CallStart posts the run just ended (if
// any) and then fetches the players just above the best score: in the player's
// country (the world when it is unknown) when countryEnemy is 1, otherwise among
// friends. The lists hold only players above the best, best first, so the last
// one is the nearest rival: the score to beat. Offline the lists stay empty and
// the score to beat is the player's own best.
#pragma once
#include <string>
#include <vector>

#include "platform/object/component.h"
#include "pursuer/score_service.h"

class LoadListEnemy : public zv::ComponentT<LoadListEnemy> {
 public:
  // The main scene's rivals (on Modules::rivalsObject); nullptr when there are none.
  static LoadListEnemy* InScene();
  zv::Ref<zv::GameObject> fbController;  // no social sign-in here: unused
  bool statusPost = false;                // the run (or, with none, the account) is posted
  // The run waiting to be posted; pendingScore -1 when there is none.
  int pendingScore = -1;
  double pendingSeconds = 0;
  std::string pendingRecord;  // its record, in base64 ("" when the run has none)
  double runSeconds = 0;  // play time of the run under way, in game seconds

  LoadListEnemy();
  void Start() override;  // reads the account, then CallStart for the first run's rivals
  void Update() override;

  void CallStart();
  // The end of a run: keeps its score, length and record for the post (a new best's
  // record also in the profile, until the service has taken it), then CallStart.
  void RunEnded();
  void PostScoreWorld();
  void PostScore();
  void GetScoreCountry();
  void PostScoreFBNew();
  void GetScoreFBNew();

  // The player as the service shows them: name, saved country, character in use.
  static ScoreService::Player CurrentPlayer();
  // Profile keys of the best run's record while the service has not taken it
  // ("Scores…": never part of a run record's starting profile).
  static constexpr const char* kKeyBestRecord = "ScoresBestRecord";
  static constexpr const char* kKeyBestRecordSeconds = "ScoresBestRecordSeconds";
  // The rivals of `entries` above `best`, best first, into the Modules lists.
  static void FillLists(const std::vector<ScoreEntry>& entries, float best, const std::string& ownCode);

 private:
  void AfterPost();
  int generation_ = 0;  // a new CallStart drops the answers of the older one
};
