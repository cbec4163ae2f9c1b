// PageTransitions: on the object whose children are the page containers (one
// shown at a time). When another of them becomes the shown one, however it was
// switched, its content slides in from the side and a veil over the screen fades
// off, so no page appears from nothing. Looks only: the new page is active and
// takes taps from its first frame; each piece is drawn off its place by the slide
// and ends exactly where the page put it (a move the page makes meanwhile is kept).
#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

class PageTransitions : public zv::ComponentT<PageTransitions> {
 public:
  float seconds = 0.3f;
  float slideUnits = 90;    // canvas units the content starts off to the side
  float veilAlpha = 0.55f;  // at the start
  zv::Ref<zv::Image> veil;  // a full-screen image over the pages; hidden between transitions

  // Starts the transition to `page` now (a switch may call it; otherwise the
  // component notices the change itself at the end of the frame).
  void Begin(zv::GameObject* page);
  // The page shown (the one active child), nullptr while none or several are.
  zv::GameObject* shownPage() const { return shown_.get(); }
  bool running() const { return running_; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  zv::GameObject* ActivePage() const;
  void Apply(float offset);
  void Finish();
  zv::Ref<zv::GameObject> shown_;
  // Each moving piece with the place the page gave it (its x without the slide).
  struct Piece {
    zv::Ref<zv::RectTransform> rect;
    float placedX = 0;
  };
  std::vector<Piece> moving_;
  float elapsed_ = 0;
  float applied_ = 0;  // the slide's offset shown now
  bool running_ = false;
};
