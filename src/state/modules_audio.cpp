// Modules' two ways of playing sounds: one-shot effects on a pool of players (with
// the rising coin pitch) and looping music on an object's own player.
#include "platform/time/time.h"
#include "state/modules.h"

void Modules::PlayAudioClipFree(const zv::AudioClip* clip, bool isCoin) {
  if (!clip || volumeAction < 1) return;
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
  player->Play();
  if (isCoin) oldTimePlayCoin = now;
}

void Modules::PlayAudioClipLoop(const zv::AudioClip* clip, zv::Transform* target) {
  if (!target) return;
  zv::GameObject* owner = target->gameObject();
  zv::AudioSource* player = owner->GetComponent<zv::AudioSource>();
  if (!player) player = owner->AddComponent<zv::AudioSource>();
  player->clip = clip;
  player->volume = static_cast<float>(volumeBackground);
  player->loop = true;
  player->Play();
}

zv::Transform* Modules::MusicTransform(zv::Transform* fallback) {
  zv::GameObject* player = musicPlayer.get();
  return player ? &player->transform : fallback;
}
