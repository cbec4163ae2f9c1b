// The F3 frame-time overlay (see frame_overlay.h).
#include "platform/window/frame_overlay.h"

#include <cstdio>

#include "platform/object/engine.h"
#include "platform/object/layers.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace zv {

// Records the frame's timing while the overlay is on and turns the figures into label text. A
// toggle goes through Show, which starts fresh counts on each switch-on and builds the canvas,
// panel and label when there is no root yet; otherwise it just switches the root object on or off.
// Recording has to come before relabelling, because Relabel looks the page up among the recorded
// ones and writes nothing when it is not there.
void FrameOverlay::Frame(bool toggle, std::string_view page, double interval, double busy) {
  if (toggle) Show(!shown_);
  if (!shown_) return;
  const int pagesBefore = stats_->pageCount();
  stats_->Record(page, interval, busy);
  sinceLabel_ += interval;
  // At 60 frames a second the label is rewritten about every 15 frames. A new page or a toggle
  // relabels at once, so old figures do not linger.
  if (sinceLabel_ >= kRelabelSeconds || toggle || stats_->pageCount() != pagesBefore) {
    sinceLabel_ = 0;
    Relabel(page);
  }
}

void FrameOverlay::Show(bool on) {
  shown_ = on;
  if (on) {
    stats_ = std::make_unique<FrameStats>();  // counts from now
    sinceLabel_ = 0;
    text_[0] = '\0';
  }
  if (on && !root_) {
    // Built at the first F3 and kept across scenes; over every other canvas.
    Engine& engine = Engine::Get();
    GameObject* root = engine.CreateGameObject("FrameOverlay");
    engine.DontDestroyOnLoad(root);
    root->layer = Layers::kUI;
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 32000;
    canvas->keepLeftToRight = true;  // a developer's readout, the same in every language
    GameObject* panel = engine.CreateGameObject("Panel", &root->transform);
    panel->layer = Layers::kUI;
    panel->AddComponent<RectTransform>()->Place({0, 1}, {6, -6}, {300, 112}, {0, 1});
    Image* back = panel->AddComponent<Image>();
    back->color = Color{0, 0, 0, 0.7f};
    // The panel must not catch the pointer, or it would block the widgets beneath it.
    back->raycastTarget = false;
    GameObject* text = engine.CreateGameObject("Text", &panel->transform);
    text->layer = Layers::kUI;
    text->AddComponent<RectTransform>()->Stretch(8, 6, 8, 6);
    Label* label = text->AddComponent<Label>();
    label->fontSize = 15;
    label->alignment = TextAlign::Left;
    label->verticalAlignment = VerticalAlign::Top;
    label->wrap = false;
    label->richText = false;
    label->bestFit = true;
    label->mirrorAlignment = false;
    label->text.reserve(sizeof text_);  // relabelling then never allocates for the string
    root_ = root;
    label_ = label;
  }
  // Turning off hides the objects and keeps them for the next switch-on.
  if (GameObject* root = root_.get()) root->SetActive(on);
}

void FrameOverlay::Relabel(std::string_view page) {
  const FrameStats::Page* p = nullptr;
  for (int i = 0; i < stats_->pageCount(); ++i)
    if (page.substr(0, sizeof(FrameStats::Page::name) - 1) == std::string_view(stats_->page(i).name)) p = &stats_->page(i);
  if (!p) return;
  // The precision given to %.*s bounds the read to the name's slot, and snprintf cuts the text to
  // text_.
  std::snprintf(text_, sizeof text_,
                "%.*s\n%llu frames\ninterval mean %.2f  p99 %.2f ms\nbusy     mean %.2f  p99 %.2f ms",
                static_cast<int>(sizeof(p->name)), p->name, static_cast<unsigned long long>(p->frames),
                p->interval.MeanMs(p->frames), p->interval.PercentileMs(p->frames, 0.99), p->busy.MeanMs(p->frames),
                p->busy.PercentileMs(p->frames, 0.99));
  if (Label* label = label_.get()) label->text.assign(text_);
}

}  // namespace zv
