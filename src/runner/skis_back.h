// The board worn on the runner's back. CheckUseSkis shows the worn board
// (`meshShowSkis`, on the "Back" bone) exactly while no board is being ridden
// (the bone that carries a ridden board, `boneControllSkis`, has no child), no
// jetpack is worn on the same back, and at least one hoverboard is owned. ChangeMeshHoverboard, on a child of that worn
// board, gives it the look of the board in use each time it is shown.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/object/component.h"

namespace zv {
struct Mesh;
struct Material;
}  // namespace zv

struct SetupMeshHoverboard {
  std::string id;  // the board's code (idSkis)
  std::shared_ptr<zv::Mesh> mesh;
  std::shared_ptr<zv::Material> material;
};

class ChangeMeshHoverboard : public zv::ComponentT<ChangeMeshHoverboard> {
 public:
  std::vector<SetupMeshHoverboard> listHoverboard;
  // The record of `codeSkisUse` dresses the parent's mesh renderer; no match, no change.
  void OnEnable() override;
};

class CheckUseSkis : public zv::ComponentT<CheckUseSkis> {
 public:
  zv::Ref<zv::GameObject> boneControllSkis;
  zv::Ref<zv::GameObject> meshShowSkis;
  void FixedUpdate() override;
};
