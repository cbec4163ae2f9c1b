// A scene owns its objects. Objects of a scene that is still loading in the
// background exist but receive no hooks until the scene is activated.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/object/game_object.h"

namespace zv {

class Scene {
 public:
  explicit Scene(std::string sceneName) : name(std::move(sceneName)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  std::string name;
  bool loaded() const { return loaded_; }

  // Creates an active object at the root (or under a parent in this scene).
  GameObject* CreateGameObject(std::string objectName, Transform* parent = nullptr);
  size_t objectCount() const { return objects_.size(); }
  void GetRootObjects(std::vector<GameObject*>& out) const;
  GameObject* Find(std::string_view objectName) const;

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject* object);
  std::vector<std::unique_ptr<GameObject>> objects_;
  bool loaded_ = false;
};

}  // namespace zv
