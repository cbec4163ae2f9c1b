// The characters and boards as content: content/characters/*.json and
// content/boards/boards.json (format in the README.md files there). Load reads and
// checks them, builds the clips, and builds one inactive template per character
// (skeleton of named bones with low-poly parts, collider, body, clips, tuning) and
// per board (mesh, sparks, SkisController, ItemAddHero placements). Copies of the
// templates (Instantiate) are what the game shows and runs with.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/object/game_object.h"
#include "runner/hero_animation.h"

class HeroCatalogue {
 public:
  // Reads both catalogues under the content folder; on failure returns false and
  // `error` names the file and the field. Templates go under `parent` (inactive).
  static bool Load(std::string& error, zv::Transform* parent = nullptr);
  static bool LoadFrom(const std::string& contentFolder, std::string& error, zv::Transform* parent = nullptr);

  static inline std::vector<zv::Ref<zv::GameObject>> heroes;  // character templates, display order
  static inline std::vector<zv::Ref<zv::GameObject>> boards;  // board templates, display order
  // One icon name per character, display order: the person icon in its colours
  // (what a rival's avatar shows).
  static inline std::vector<std::string> avatarIcons;
  // The clips every character refers to; they live as long as the process.
  static inline std::vector<std::shared_ptr<const HeroClip>> clips;

  static zv::GameObject* FindHero(const std::string& idHero);
  static zv::GameObject* FindBoard(const std::string& idSkis);
};
