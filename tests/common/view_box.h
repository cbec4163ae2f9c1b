// Where meshes appear in the main camera's view: the box, in viewport units (0 to
// 1 from the bottom-left), of the bounds of every active mesh under an object.
#pragma once
#include "platform/object/game_object.h"

namespace zvtest {

struct ViewBox {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  float nearest = 1e9f;  // smallest depth in front of the camera
  bool found() const { return minX <= maxX; }
  bool Inside() const { return found() && nearest > 0 && minX >= 0 && maxX <= 1 && minY >= 0 && maxY <= 1; }
};

// The meshes of `root` and its active descendants, seen by the main camera with
// the screen's aspect; an empty box when there is no camera or no mesh.
ViewBox ProjectMeshes(const zv::GameObject* root);

}  // namespace zvtest
