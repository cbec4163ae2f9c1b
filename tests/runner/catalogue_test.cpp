// The characters and boards content: everything loads, every clip field is
// filled, every board fits every body, and a broken file names the field.
#include <filesystem>
#include <fstream>

#include "runner_scene.h"

#include "platform/device/device.h"
#include "runner/hero_catalogue.h"
#include "runner/skis_controller.h"

TEST_F(RunnerTest, CatalogueLoadsSevenCharactersAndTenBoards) {
  std::string error;
  ASSERT_TRUE(HeroCatalogue::Load(error)) << error;
  ASSERT_EQ(HeroCatalogue::heroes.size(), 7u);
  ASSERT_EQ(HeroCatalogue::boards.size(), 10u);
  for (int i = 0; i < 7; ++i) {
    const HeroController* h = HeroCatalogue::heroes[i]->GetComponent<HeroController>();
    char code[4];
    std::snprintf(code, sizeof code, "%03d", i + 1);
    EXPECT_EQ(h->idHero, code);
    EXPECT_EQ(h->noteHero, i);
    for (const HeroClipField& f : HeroClipFields()) {
      if (f.single) EXPECT_NE(h->*f.single, nullptr) << f.name;
      else EXPECT_FALSE((h->*f.list).empty()) << f.name;
    }
    EXPECT_TRUE(h->pointShowHero);
    EXPECT_TRUE(h->modelIdelStun);
  }
  // Every board attaches to every character by its body code.
  for (auto& b : HeroCatalogue::boards) {
    for (auto& h : HeroCatalogue::heroes) {
      zv::GameObject* copy = zv::Instantiate(h.get());
      copy->SetActive(true);
      HeroController* hc = copy->GetComponent<HeroController>();
      zv::GameObject* board = Modules::SetModelUseItem(&copy->transform, hc->codeBody, b.get(), "Skis", true);
      EXPECT_NE(board, nullptr) << b->GetComponent<SkisController>()->idSkis << " on " << hc->idHero;
      zv::Destroy(copy);
    }
  }
  EXPECT_EQ(HeroCatalogue::FindBoard("010")->GetComponent<SkisController>()->noteSkis, 9);
}

TEST_F(RunnerTest, BrokenCatalogueNamesTheFileAndField) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "zv_runner_catalogue";
  fs::remove_all(dir);
  fs::create_directories(dir / "characters");
  fs::create_directories(dir / "boards");
  std::string content = zv::Device::contentFolder();
  fs::copy_file(content + "/characters/bodies.json", dir / "characters/bodies.json");
  fs::copy_file(content + "/boards/boards.json", dir / "boards/boards.json");
  std::ofstream(dir / "characters/characters.json") << R"({"characters":[{"idHero":"001","codeBody":"N09"}]})";
  std::string error;
  EXPECT_FALSE(HeroCatalogue::LoadFrom(dir.string(), error));
  EXPECT_NE(error.find("characters.json"), std::string::npos) << error;
  EXPECT_NE(error.find("codeBody"), std::string::npos) << error;
  std::ofstream(dir / "characters/characters.json") << "{ not json";
  EXPECT_FALSE(HeroCatalogue::LoadFrom(dir.string(), error));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
  fs::remove_all(dir);
}

// The clip fields are clips of the character's Animation: a copy plays them by
// name on its own bones, a looping run keeps going and a once roll ends and hands
// back to the run, leaving the template's bones untouched.
TEST_F(RunnerTest, CharacterClipsPlayOnTheCopysAnimation) {
  std::string error;
  ASSERT_TRUE(HeroCatalogue::Load(error)) << error;
  for (auto& t : HeroCatalogue::heroes) {
    const HeroController* h = t->GetComponent<HeroController>();
    zv::Animation* anim = t->GetComponent<zv::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(h->aniHero.get(), anim);
    for (const HeroClipField& f : HeroClipFields()) {
      HeroClipList clips = f.single ? HeroClipList{h->*f.single} : h->*f.list;
      for (const HeroClip* c : clips) {
        zv::AnimationState* s = anim->GetState(c->name);
        ASSERT_NE(s, nullptr) << h->idHero << " " << f.name;
        EXPECT_EQ(s->clip.get(), c) << h->idHero << " " << f.name;
      }
    }
  }
  zv::GameObject* tmpl = HeroCatalogue::heroes.front().get();
  zv::GameObject* copy = zv::Instantiate(tmpl);
  copy->SetActive(true);
  HeroController* hc = copy->GetComponent<HeroController>();
  hc->SetupShowMenu(1);  // no body: the copy stays where it is
  zv::Transform* leg = copy->transform.Find("Hips/LegL");
  ASSERT_NE(leg, nullptr);
  Frames(1);
  hc->CallAniNew(hc->aniRunNormal, TypeAniRun::runNormal, true, 1.0f);
  zv::Quat before = leg->localRotation;
  Frames(6);
  EXPECT_GT(zv::Quat::Angle(before, leg->localRotation), 5.0f) << "the run swings the leg";
  EXPECT_TRUE(hc->aniHero->IsPlaying(hc->aniRunNormal->name));
  const HeroClip* roll = hc->aniDownNormal.front();
  hc->CallAniNew(roll, TypeAniRun::downNormal, false, 1.0f);
  EXPECT_FALSE(hc->aniHero->IsPlaying(hc->aniRunNormal->name)) << "one clip at a time";
  Frames(static_cast<int>(roll->length / hc->numSpeedAni * 60.0f) + 2);
  EXPECT_FALSE(hc->aniHero->isPlaying()) << "a once clip ends";
  // The template's bones never moved.
  EXPECT_FLOAT_EQ(zv::Quat::Angle(tmpl->transform.Find("Hips/LegL")->localRotation, zv::Quat{}), 0.0f);
  zv::Destroy(copy);
}
