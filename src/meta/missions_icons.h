// A mission kind's icon: a filled polygon with a darker rim, painted into a sprite.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/sprite.h"

// Points in 0..1 (x right, y down); the sprite is size x size pixels.
std::unique_ptr<zv::Sprite> PaintPolygonIcon(const std::vector<zv::Vec2>& points, zv::Color color, int size = 128);
