// The count-up effect of number labels on the end-of-run pages.
#include "meta/effect_up_score.h"

#include <cmath>

#include "platform/core/math.h"

void EffectUpScore::Start() { Prepare(); }

// The label's resting look is taken once; StartEffect may come before Start
// when a page is opened in the same frame it is activated.
void EffectUpScore::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  timeHalfEffect = timeEffect / 2;
  shown_.reserve(64);
  myText = ui::LabelOf(gameObject());
  if (ui::HasLabel(myText)) {
    oldColor = ui::TextColor(myText);
    oldSize = static_cast<float>(ui::FontSize(myText));
  }
}

void EffectUpScore::StartEffect(float score) {
  Prepare();
  scoreNew = score;
  stepScore = score / static_cast<float>(timeEffect);
  float half = static_cast<float>(timeHalfEffect > 0 ? timeHalfEffect : 1);
  stepColor = {(colorEffect.r - oldColor.r) / half, (colorEffect.g - oldColor.g) / half,
               (colorEffect.b - oldColor.b) / half, (colorEffect.a - oldColor.a) / half};
  stepSize = static_cast<float>(addSizeFont) / half;
  scoreRun = 0;
  runTime = 0;
  runUp = true;
  mesEffect = true;
  ShowNumber(scoreRun);  // the count starts from 0 at once, not from the old value
}

void EffectUpScore::ShowNumber(float value) {
  shown_.clear();
  shown_ += std::to_string(zv::mathf::RoundToInt(value));
  shown_ += textAfter;
  ui::SetText(myText, shown_);
}

void EffectUpScore::FixedUpdate() {
  if (!mesEffect) return;
  scoreRun += stepScore;
  // The swell lasts two steps longer than the count: the number waits at the
  // score rather than running past it.
  const bool past = stepScore >= 0 ? scoreRun > scoreNew : scoreRun < scoreNew;
  ShowNumber(past ? scoreNew : scoreRun);
  if (runTime < timeHalfEffect) {
    runTime += 1;
    float sign = runUp ? 1.0f : -1.0f;
    zv::Color c = ui::TextColor(myText);
    ui::SetTextColor(myText, {c.r + sign * stepColor.r, c.g + sign * stepColor.g, c.b + sign * stepColor.b,
                              c.a + sign * stepColor.a});
    ui::SetFontSize(myText, zv::mathf::RoundToInt(ui::FontSize(myText) + sign * stepSize));
  } else if (runUp) {
    runUp = false;
    runTime = 0;
  } else {
    mesEffect = false;
    ShowNumber(scoreNew);
    ui::SetTextColor(myText, oldColor);
    ui::SetFontSize(myText, zv::mathf::RoundToInt(oldSize));
  }
}
