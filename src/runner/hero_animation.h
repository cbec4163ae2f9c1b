// The runner's clips play on the runtime's Animation (src/platform/anim/) of the
// character model: every clip field of HeroController points at a clip that was
// added to that Animation under the clip's own name, so the state machine plays a
// field by its name. This file holds the two ways the state machine plays a clip.
#pragma once
#include "platform/anim/animation.h"

using HeroClip = zv::AnimationClip;

// Plays the clip on the Animation from its start, looping or once, at a speed;
// keepTime keeps the time when that clip is already playing (menu clips asked for
// again). False, and nothing changes, when the Animation has no clip of that name.
bool PlayHeroClip(zv::Animation& anim, const HeroClip& clip, bool loop, float speed, bool keepTime = false);
