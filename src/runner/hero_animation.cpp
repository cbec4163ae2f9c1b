// Playing the runner's clips on the runtime's Animation (see hero_animation.h).
#include "runner/hero_animation.h"

bool PlayHeroClip(zv::Animation& anim, const HeroClip& clip, bool loop, float speed, bool keepTime) {
  zv::AnimationState* s = anim.GetState(clip.name);
  if (!s) return false;
  // The state machine asks for a wrap mode and speed with every play; a clip asked
  // for again while it plays starts over unless keepTime says otherwise.
  if (!keepTime || !anim.IsPlaying(clip.name)) s->time = 0;
  s->wrapMode = loop ? zv::WrapMode::Loop : zv::WrapMode::Once;
  s->speed = speed;
  return anim.Play(clip.name);
}
