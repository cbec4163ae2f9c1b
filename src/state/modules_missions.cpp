// Missions and challenges on the Modules record: rebuilding the run state from the
// active codes, the two pickup rules, the in-run banners and the shared reward.
// A mission or challenge must be done within one run: the run reset rebuilds the
// progress from the code, and only the codes themselves are saved.
#include <algorithm>

#include "localisation/all_languages.h"
#include "platform/core/random.h"
#include "platform/object/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "state/boundary.h"
#include "state/modules.h"
#include "state/profile_codec.h"

namespace {

// Letter colours of the challenge banner: UpdateValueChallenge gives kTaken to the places already
// filled and kToTake to the rest.
constexpr zv::Color kTaken{1, 235.0f / 255, 4.0f / 255, 1};
constexpr zv::Color kToTake{0, 40.0f / 255, 70.0f / 255, 1};
constexpr float kLetterSpacing = 38;

// Field i of a code, "" when the code is shorter (such codes are never produced).
std::string Field(const std::vector<std::string>& f, size_t i) { return i < f.size() ? f[i] : std::string(); }

// Looks among the direct children, not deeper, and returns the first match. A null parent gives
// null, so lookups can be nested without a check in between. Destroyed children may still be
// listed and are passed over.
zv::GameObject* Child(zv::GameObject* g, const char* name) {
  if (!g) return nullptr;
  for (zv::Transform* c : g->transform.children())
    if (!c->gameObject()->destroyed() && c->gameObject()->name == name) return c->gameObject();
  return nullptr;
}

// Goes by position, so the order of the children matters. A null parent or a place past the end
// gives null.
zv::GameObject* ChildAt(zv::GameObject* g, size_t i) {
  if (!g || i >= g->transform.children().size()) return nullptr;
  return g->transform.children()[i]->gameObject();
}

// Coins: at least 100, to the nearest hundred, a half to the even hundred.
int RoundCoins(int amount) {
  // With 250, hundreds is 2 and rest is 50: 2 is even, so the result is 200. 350 goes up to 400,
  // 251 to 300, and 40 is first raised to 100.
  const int v = std::max(amount, 100), hundreds = v / 100, rest = v % 100;
  return 100 * (rest > 50 || (rest == 50 && hundreds % 2 == 1) ? hundreds + 1 : hundreds);
}

}  // namespace

// An empty code leaves everything as it was, the counter included. After a finished mission the
// counter therefore stays at or past its target, and later pickups can't meet it again and pay
// twice.
void Modules::ResetMissions() {
  if (dataMissionsUse.empty()) return;
  const std::vector<std::string> f = profile_codec::SplitList(dataMissionsUse);
  indexItemMissions = IntParseFast(Field(f, 2));
  totalItemMissions = IntParseFast(Field(f, 3));
  indexBonusMissions = IntParseFast(Field(f, 4));
  totalBonusMissions = IntParseFast(Field(f, 5));
  runItemMissions = 0;
}

// An empty code keeps both letter lists, so a word already completed is not opened again.
void Modules::ResetChallenge() {
  if (dataChallengeUse.empty()) return;
  listTextRequire.clear();
  listTextColect.clear();
  const std::vector<std::string> f = profile_codec::SplitList(dataChallengeUse);
  for (char c : Field(f, 2)) listTextRequire.emplace_back(1, c);
  indexBonusChallenge = IntParseFast(Field(f, 3));
  const std::string range = Field(f, 4);
  const size_t comma = range.find(',');
  // "500,900" gives 500 and 900. Without a comma, find returns npos, substr takes the whole field
  // and both ends are the same number.
  const int lo = IntParseFast(range.substr(0, comma));
  const int hi = comma == std::string::npos ? lo : IntParseFast(range.substr(comma + 1));
  // Drawn at each reset, so one code can pay a different amount in the next run.
  totalBonusChallenge = zv::Random::Range(lo, hi);
}

void Modules::TakeMissionsItem() {
  runItemMissions += 1;
  if (runItemMissions == totalItemMissions) {
    newMissions = false;
    // The code is copied to the old one before it is cleared, or the finished mission would leave
    // no trace. The cleared code is saved before the reward is given.
    dataMissionsOld = dataMissionsUse;
    SaveDataMissionsOld();
    dataMissionsUse.clear();
    SaveDataMissions();
    if (panelMissions) panelMissions->SetActive(false);
    BonusMissionsChallenge(indexBonusMissions, std::string(), totalBonusMissions, zv::Vec3::Zero());
  } else if (!dataMissionsUse.empty()) {
    UpdateValueMissions();
    if (panelMissions) panelMissions->SetActive(true);
  }
}

// Returns true only when the letter was taken and the word is still incomplete. The last letter is
// taken too, yet gives false, because the challenge banner is hidden and the reward shown instead.
bool Modules::TakeChallengeLetter(const std::string& letter, int index) {
  // Only the next letter of the word counts.
  if (index != static_cast<int>(listTextColect.size())) return false;
  listTextColect.push_back(letter);
  if (listTextColect.size() == listTextRequire.size()) {
    newChallenge = false;
    dataChallengeOld = dataChallengeUse;
    SaveDataChallengeOld();
    dataChallengeUse.clear();
    SaveDataChallenge();
    if (panelChallenge) panelChallenge->SetActive(false);
    BonusMissionsChallenge(indexBonusChallenge, std::string(), totalBonusChallenge, zv::Vec3::Zero());
    return false;
  }
  if (dataChallengeUse.empty()) return false;
  UpdateValueChallenge();
  if (panelChallenge) panelChallenge->SetActive(true);
  return true;
}

void Modules::UpdateValueMissions() {
  zv::GameObject* panel = panelMissions.get();
  if (zv::GameObject* icon = Child(panel, "IconMissions"))
    if (auto* image = icon->GetComponent<zv::Image>())
      if (indexItemMissions >= 0 && indexItemMissions < static_cast<int>(listMissions.size()))
        image->sprite = listMissions[indexItemMissions].icon;
  // The label sits two levels down, in a child with the same name as its parent.
  if (zv::GameObject* text = Child(Child(panel, "TextMissions"), "TextMissions"))
    if (auto* label = text->GetComponent<zv::Label>())
      label->text = std::to_string(runItemMissions) + "/" + std::to_string(totalItemMissions);
}

void Modules::UpdateValueChallenge() {
  zv::GameObject* content = Child(panelChallenge.get(), "Content");
  zv::GameObject* text = Child(content, "Text");
  if (!content || !text) return;
  // Copies from the previous drawing go away; the object named Text stays, as it is both the first
  // letter and the template for the others.
  for (zv::Transform* c : content->transform.children())
    if (c->gameObject()->name != "Text") zv::Destroy(c->gameObject());
  // Centres the row on 0: five letters start at -0.5 * 38 * 4 = -76 and end at 76.
  const float first = -0.5f * kLetterSpacing * static_cast<float>(listTextRequire.size() - 1);
  for (size_t i = 0; i < listTextRequire.size(); ++i) {
    zv::GameObject* letter = i == 0 ? text : zv::Instantiate(text, &content->transform);
    // Copies get another name, so the next redraw removes them and Child still finds the template.
    letter->name = i == 0 ? "Text" : "Letter";
    if (auto* rect = letter->GetComponent<zv::RectTransform>())
      rect->anchoredPosition = {first + kLetterSpacing * static_cast<float>(i), 0};
    if (auto* label = letter->GetComponent<zv::Label>()) {
      label->text = listTextRequire[i];
      label->color = i < listTextColect.size() ? kTaken : kToTake;
    }
  }
}

void Modules::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, zv::Vec3) {
  // The holder's children are read by position: 0 is the icon, 1 the amount, 2 the title.
  zv::GameObject* holder = ChildAt(panelBonus.get(), 1);
  if (panelBonus) panelBonus->SetActive(true);
  if (zv::GameObject* titleObject = ChildAt(holder, 2)) {
    titleObject->SetActive(!title.empty());
    if (auto* label = titleObject->GetComponent<zv::Label>(); label && !title.empty()) {
      label->text = title;
      if (indexLanguage >= 0 && indexLanguage < static_cast<int>(AllLanguages::listFontLangA.size()))
        label->font = AllLanguages::listFontLangA[indexLanguage];
    }
  }
  // Kept apart from valueBonus because coins are rounded: 250 credits 200, and the banner then
  // shows x200.
  int amount = valueBonus;
  switch (indexBonus) {
    case 0:
      amount = RoundCoins(valueBonus);
      totalCoin += amount;
      SaveCoin();
      break;
    case 1:
      totalKey += amount;
      SaveKey();
      break;
    case 2:
      totalSkis = std::min(totalSkis + amount, maxHoverboard);
      SaveSkis();
      break;
    case 3:
    case 4:
      if (indexBonus == 3) {
        totalHeadStart = std::min(totalHeadStart + amount, maxHeadstart);
        SaveHeadStart();
      } else {
        totalScoreBooster = std::min(totalScoreBooster + amount, maxScorebooster);
        SaveScoreBooster();
      }
      // Head starts and score boosters share this branch because both need the item buttons
      // recreated after the stock changes.
      Boundary::Get().recreateItemButtons();
      break;
    default:
      break;
  }
  if (zv::GameObject* icon = ChildAt(holder, 0))
    if (auto* image = icon->GetComponent<zv::Image>())
      if (indexBonus >= 0 && indexBonus < static_cast<int>(listIconBonus.size())) image->sprite = listIconBonus[indexBonus];
  if (zv::GameObject* text = ChildAt(holder, 1))
    if (auto* label = text->GetComponent<zv::Label>()) label->text = "x" + std::to_string(amount);
}
