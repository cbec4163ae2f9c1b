// The page transitions (see page_transition.h).
#include "widgets/page_transition.h"

#include <algorithm>

#include "platform/time/time.h"

namespace {
constexpr size_t kMostPieces = 128;  // room kept so a transition never allocates

// A piece stretched over its whole page (a background, a full-screen tap area) stays put.
bool FillsThePage(const zv::RectTransform& r) {
  return r.anchorMin == zv::Vec2{0, 0} && r.anchorMax == zv::Vec2{1, 1} && std::abs(r.sizeDelta.x) < 1 &&
         std::abs(r.sizeDelta.y) < 1;
}
}  // namespace

void PageTransitions::Awake() {
  moving_.reserve(kMostPieces);
  shown_ = ActivePage();
}

void PageTransitions::Start() {
  if (!running_)
    if (zv::Image* v = veil.get()) v->gameObject()->SetActive(false);
}

zv::GameObject* PageTransitions::ActivePage() const {
  zv::GameObject* found = nullptr;
  for (zv::Transform* t : transform()->children()) {
    if (!t->gameObject()->activeSelf()) continue;
    if (found) return nullptr;  // mid-switch: two shown
    found = t->gameObject();
  }
  return found;
}

void PageTransitions::Begin(zv::GameObject* page) {
  if (running_) Finish();
  shown_ = page;
  if (!page) return;
  moving_.clear();
  for (zv::Transform* t : page->transform.children()) {
    auto* r = t->gameObject()->GetComponent<zv::RectTransform>();
    if (!r || FillsThePage(*r) || moving_.size() >= kMostPieces) continue;
    moving_.push_back({r, r->anchoredPosition.x});
  }
  elapsed_ = 0;
  applied_ = 0;
  running_ = true;
  if (zv::Image* v = veil.get()) v->gameObject()->SetActive(true);
  Apply(slideUnits);
  if (zv::Image* v = veil.get()) v->color.a = veilAlpha;
}

void PageTransitions::Apply(float offset) {
  for (Piece& p : moving_) {
    zv::RectTransform* r = p.rect.get();
    if (!r) continue;
    // Moved by the page since the last frame: that is its new place.
    if (r->anchoredPosition.x != p.placedX + applied_) p.placedX = r->anchoredPosition.x - applied_;
    r->anchoredPosition.x = offset == 0 ? p.placedX : p.placedX + offset;
  }
  applied_ = offset;
}

void PageTransitions::Finish() {
  Apply(0);
  moving_.clear();
  running_ = false;
  if (zv::Image* v = veil.get()) v->gameObject()->SetActive(false);
}

void PageTransitions::LateUpdate() {
  zv::GameObject* active = ActivePage();
  if (active && active != shown_.get()) Begin(active);
  if (!running_) return;
  // Real time: a page change under a paused game still eases in.
  elapsed_ += zv::Time::unscaledDeltaTime;
  const float u = std::min(1.0f, elapsed_ / seconds);
  const float left = (1 - u) * (1 - u) * (1 - u);  // eases out
  Apply(slideUnits * left);
  if (zv::Image* v = veil.get()) v->color.a = veilAlpha * left;
  if (u >= 1) Finish();
}
