// The pickup models and the power-up items worn by the runner as content
// (content/items/items.json, format in its README.md). Load reads and checks the
// file against the body codes and bones of content/characters/bodies.json and
// builds one template per pickup (ItemInformation, trigger sphere, the model as
// first child, the glowing ring for power-ups) and per worn item (mesh and
// ItemAddHero placements), all under one inactive holder.
#pragma once
#include <map>
#include <string>

#include "platform/object/game_object.h"

class HeroItemsContent {
 public:
  // On failure returns false, builds nothing and `error` names the file and field.
  static bool Load(std::string& error, zv::Transform* parent = nullptr);
  static bool LoadFrom(const std::string& contentFolder, std::string& error, zv::Transform* parent = nullptr);

  static inline std::map<std::string, zv::Ref<zv::GameObject>> pickups;  // by pickup name
  static inline std::map<std::string, zv::Ref<zv::GameObject>> worn;     // by instance name
  static inline std::map<std::string, std::string> wornFields;          // instance name -> Modules field
  static zv::GameObject* Pickup(const std::string& name);

  // The worn templates into their Modules fields (itemShoeLeft, itemMagnet, ...).
  static void AssignModules();
};
