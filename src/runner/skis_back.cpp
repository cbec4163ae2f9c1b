// The worn board's look and when it shows (see skis_back.h).
#include "runner/skis_back.h"

#include "platform/render/camera.h"
#include "state/modules.h"

void ChangeMeshHoverboard::OnEnable() {
  zv::Transform* parent = transform()->parent();
  zv::MeshRenderer* shown = parent ? parent->gameObject()->GetComponent<zv::MeshRenderer>() : nullptr;
  if (!shown) return;
  for (const SetupMeshHoverboard& look : listHoverboard)
    if (look.id == Modules::codeSkisUse) {
      shown->mesh = look.mesh;
      shown->material = look.material;
      return;
    }
}

void CheckUseSkis::FixedUpdate() {
  zv::GameObject* worn = meshShowSkis.get();
  if (!worn) return;
  const bool riding = boneControllSkis && !boneControllSkis->transform.children().empty();
  // The jetpack is worn on the same back, so the board makes way while it flies.
  const bool show = !riding && !Modules::useRocket && Modules::totalSkis > 0;
  if (worn->activeSelf() != show) worn->SetActive(show);
}
