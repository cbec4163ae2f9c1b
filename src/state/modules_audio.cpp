// Modules' two ways of playing sounds: one-shot effects on a pool of players (with
// the rising coin pitch and a little variation each play) and music on one player
// that fades between pieces and under the moments that need the ear: the crash,
// a dialog (the revive prompt too) opening, a stinger.
#include "platform/audio/audio.h"
#include "platform/time/time.h"
#include "state/modules.h"

namespace {

// A full fade of the music (setting on or off, one piece to the next).
constexpr float kMusicFadeSeconds = 0.45f;
// How far the music goes down, and for how long (unscaled seconds).
constexpr float kCrashDuckLevel = 0.3f, kCrashDuckSeconds = 1.4f;
constexpr float kDialogDuckLevel = 0.5f, kDialogDuckSeconds = 0.8f;
constexpr float kStingerDuckLevel = 0.35f;
// Each effect plays up to this much off its pitch and below its level.
constexpr float kPitchSpread = 0.03f, kGainSpread = 0.18f;

// The variation's own generator: the run's generator is never drawn from here, so
// the same seed and inputs give the same run with sound or without.
uint32_t variationState = 0x9E3779B9u;
float NextVariation() {  // 0..1
  variationState ^= variationState << 13;
  variationState ^= variationState >> 17;
  variationState ^= variationState << 5;
  return static_cast<float>(variationState >> 8) / 16777216.0f;
}

bool IsStinger(const zv::AudioClip* clip) {
  return clip == Modules::audioHighScore || clip == Modules::audioOpenBox || clip == Modules::audioParReborn;
}

// The music makes room for what the player must hear.
void DuckFor(const zv::AudioClip* clip) {
  zv::AudioSystem& audio = zv::AudioSystem::Get();
  if (clip == Modules::audioShowMessage) audio.DuckMusic(kDialogDuckLevel, kDialogDuckSeconds);
  else if (IsStinger(clip)) audio.DuckMusic(kStingerDuckLevel, clip->length());
}

}  // namespace

void Modules::PlayAudioClipFree(const zv::AudioClip* clip, bool isCoin) {
  if (!clip) return;
  DuckFor(clip);
  if (volumeAction < 1) return;
  const float now = zv::Time::time;
  float pitch = 1.0f;
  if (isCoin && !NextCoinPitch(now, pitch)) return;
  // The first idle player; when all are busy the first one is cut off.
  zv::AudioSource* player = nullptr;
  for (const zv::Ref<zv::AudioSource>& source : audioSource) {
    zv::AudioSource* s = source.get();
    if (!s) continue;
    if (!player) player = s;
    if (!s->isPlaying()) {
      player = s;
      break;
    }
  }
  if (!player) return;
  player->clip = clip;
  player->pitch = pitch;
  // Composed stingers play as written; synthesised effects vary a little.
  const bool vary = !IsStinger(clip);
  // Coins keep most of their streak's rising steps.
  const float spread = isCoin ? kPitchSpread / 3 : kPitchSpread;
  player->variationPitch = vary ? 1.0f + spread * (2.0f * NextVariation() - 1.0f) : 1.0f;
  player->variationGain = vary ? 1.0f - kGainSpread * NextVariation() : 1.0f;
  player->Play();
  if (isCoin) oldTimePlayCoin = now;
}

void Modules::PlayAudioClipLoop(const zv::AudioClip* clip, zv::Transform* target) {
  if (!target) return;
  zv::GameObject* owner = target->gameObject();
  zv::AudioSource* player = owner->GetComponent<zv::AudioSource>();
  if (!player) player = owner->AddComponent<zv::AudioSource>();
  player->fade = kMusicFadeSeconds;
  player->music = true;
  player->volume = static_cast<float>(volumeBackground);
  player->loop = true;
  player->CrossTo(clip);
}

void Modules::DuckMusicUnderCrash() { zv::AudioSystem::Get().DuckMusic(kCrashDuckLevel, kCrashDuckSeconds); }

void Modules::ApplyMusicSetting() {
  zv::GameObject* owner = musicPlayer.get();
  zv::AudioSource* player = owner ? owner->GetComponent<zv::AudioSource>() : nullptr;
  if (!player) return;
  player->volume = static_cast<float>(volumeBackground);
  if (!player->isPlaying()) PlayAudioClipLoop(audioMenu ? audioMenu : audioBackgrond, &owner->transform);
}

zv::Transform* Modules::MusicTransform(zv::Transform* fallback) {
  zv::GameObject* player = musicPlayer.get();
  return player ? &player->transform : fallback;
}
