// Pictures of 3D models for the UI. A picture is drawn off-screen once, by a
// camera that sees nothing but the subject, and kept as a sprite that images
// show like any icon (so drawing a page costs no 3D work and a picture survives
// the page). The camera frames the subject's bounds from the given direction;
// fog and the curved-world bend are left out of the shot, and the background
// stays transparent. Pictures are drawn at twice their size and averaged down,
// which smooths their edges.
#pragma once
#include "platform/core/math.h"
#include "platform/ui/sprite.h"

namespace zv {

class GameObject;

struct PictureShot {
  int width = 128;   // the sprite's size in pixels
  int height = 128;
  Vec3 cameraEuler{};      // the camera's turn (degrees); it looks along its forward at the subject
  float fieldOfView = 30;  // vertical, degrees
  float fill = 0.92f;      // the share of the picture's width or height the subject spans
};

class Pictures {
 public:
  // Draws `subject` and its active descendants alone into `out` (replacing its
  // pixels). False, with `out` untouched, when GL is not running or the subject
  // has nothing to draw. The subject's layers are restored afterwards.
  static bool Take(GameObject& subject, const PictureShot& shot, Sprite& out);
  // Whether pictures can be taken now (GL is running).
  static bool available();
  // How many pictures have been drawn since the program started.
  static int taken();
};

}  // namespace zv
