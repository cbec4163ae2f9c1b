// The UI view of a particle system (particle_images.h).
#include "platform/ui/particle_images.h"

#include "platform/anim/particles.h"
#include "platform/object/engine.h"
#include "platform/object/layers.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace zv {

// Particles are shown by a fixed pool of child images: Build creates them hidden under a holder
// object, and LateUpdate copies the live particles onto them by index. Build must run first, as
// LateUpdate does nothing without the holder. Calling it again only reapplies the system's two
// settings, and without a ParticleSystem it does nothing.
void ParticleImages::Build() {
  ParticleSystem* system = gameObject()->GetComponent<ParticleSystem>();
  if (!system) return;
  system->drawnInWorld = false;
  system->simulationSpace = SimulationSpace::Local;
  if (dots_) return;
  GameObject* holder = Engine::Get().CreateGameObject("Particles", transform());
  holder->layer = Layers::kUI;
  holder->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {0, 0});
  dots_ = holder;
  // The pool never grows, so live particles beyond this count are not drawn.
  for (int i = 0; i < system->maxParticles; ++i) {
    GameObject* dot = Engine::Get().CreateGameObject("Particle", &holder->transform);
    dot->layer = Layers::kUI;
    dot->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {1, 1});
    Image* image = dot->AddComponent<Image>();
    // Read once here; changing the sprite later does not reach existing dots.
    image->sprite = sprite;
    image->raycastTarget = false;
    dot->SetActive(false);
  }
}

void ParticleImages::LateUpdate() {
  const ParticleSystem* system = gameObject()->GetComponent<ParticleSystem>();
  GameObject* holder = dots_.get();
  if (!system || !holder) return;
  const Particle* particles = system->particles();
  const int live = system->particleCount();
  int i = 0;
  for (Transform* child : holder->transform.children()) {
    GameObject* dot = child->gameObject();
    const bool shown = i < live;
    if (shown) {
      const Particle& p = particles[i];
      if (auto* rect = dot->GetComponent<RectTransform>()) {
        rect->anchoredPosition = {p.position.x, p.position.y};
        rect->sizeDelta = {p.size, p.size};
      }
      if (auto* image = dot->GetComponent<Image>()) image->color = p.color;
    }
    // Switches the object only when its state differs, not every frame.
    if (dot->activeSelf() != shown) dot->SetActive(shown);
    ++i;
  }
}

}  // namespace zv
