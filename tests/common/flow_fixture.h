// Fixture for the run-flow and page tests: a fresh engine, a fresh Modules record with
// the real language table, an in-memory store and the desktop advertising controller.
#pragma once
#include <string>

#include "common/game_fixture.h"
#include "localisation/all_languages.h"
#include "meta/page_main_game.h"
#include "platform/input/input.h"
#include "platform/store/kv_store.h"
#include "runflow/ads_link.h"
#include "scenes/game_scenes.h"
#include "state/modules.h"

namespace zvtest {

class FlowTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Modules::ResetForTests();
    zv::KeyValueStore::Main().Close();
    zv::KeyValueStore::Main().DeleteAll();
    DesktopAds::Instance().ResetForTests();
    AdsLink::Install(nullptr);
    if (!AllLanguages::loaded()) {
      std::string error;
      ASSERT_TRUE(AllLanguages::Load(error)) << error;
    }
  }
  void TearDown() override {
    Modules::ResetForTests();
    GameTest::TearDown();
  }
  // A page container with a "MainCamera" child that carries the page component.
  template <class Page>
  Page* MakePage(const char* name, zv::Ref<zv::GameObject>& container) {
    zv::GameObject* root = Create(name);
    zv::GameObject* cam = Create("MainCamera", &root->transform);
    root->SetActive(false);
    container = root;
    return cam->AddComponent<Page>();
  }
};

// The real main scene, built past the first-run guide, with its page started in the menu.
class MainPageTest : public FlowTest {
 protected:
  PageMainGame* page = nullptr;
  void SetUp() override {
    FlowTest::SetUp();
    zv::Input::EnsureSystem();
    zv::Input::Clear();
    Modules::gameGuide = "NO";
    scenes::BuildMainScene(engine().activeScene());
    page = MainPage();
    ASSERT_NE(page, nullptr);
    Frames(2);  // the page starts: reset into the menu
  }
};

}  // namespace zvtest
