// The game's sounds: every clip it asks for by name, written as voices for the
// runtime's synthesiser (sounds.cpp), and the two music loops the game falls back
// on without the composed music. Each clip is made once and kept by the audio
// system, which gives it a device buffer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace art {

// The clip of that name, made on first request; nullptr for an unknown name.
const zv::AudioClip* Clip(const std::string& name);
// Makes every effect now (a few milliseconds) so none is made during a run; the
// music loops are made on first request.
void MakeEffects();
// Every name Clip knows.
const std::vector<std::string>& ClipNames();
bool IsMusic(const std::string& name);
// The samples of a clip, made afresh (empty for an unknown name).
std::vector<int16_t> RenderClip(const std::string& name);

}  // namespace art
