/*
 * Holds a scene's objects in one flat owning list, children included, while the hierarchy itself
 * lives in the links between transforms.
 */
#include "platform/object/scene.h"

#include "platform/object/engine.h"

namespace zv {

Scene::~Scene() = default;

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  objects_.push_back(std::move(object));
  return objects_.back().get();
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i].get() == object) {
      std::unique_ptr<GameObject> out = std::move(objects_[i]);
      // Filling the gap with the last object avoids shifting the rest but changes the list order,
      // and with it which of two active objects of the same name Find returns.
      objects_[i] = std::move(objects_.back());
      objects_.pop_back();
      return out;
    }
  }
  return nullptr;
}

GameObject* Scene::CreateGameObject(std::string objectName, Transform* parent) {
  GameObject* g = Adopt(std::make_unique<GameObject>(std::move(objectName)));
  if (parent) {
    g->transform.parent_ = parent;
    parent->children_.push_back(&g->transform);
  }
  // Comes after the linking because the refresh reads the parent's state; a root in an unloaded
  // scene stays inactive.
  g->RefreshActive();
  return g;
}

void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
  for (auto& o : objects_)
    if (!o->transform.parent()) out.push_back(o.get());
}

GameObject* Scene::Find(std::string_view objectName) const {
  for (auto& o : objects_)
    if (o->name == objectName && o->activeInHierarchy()) return o.get();
  return nullptr;
}

}  // namespace zv
