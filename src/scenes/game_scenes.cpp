// The loading scene and the main scene, assembled from the page and dialog files.
#include "scenes/game_scenes.h"

#include "track/hero_items_content.h"
#include "track/effects_content.h"

#include "meta/page_widgets.h"
#include "meta/page_main_game.h"
#include "platform/object/engine.h"
#include "platform/ui/canvas.h"
#include "pursuer/enemy_controller.h"
#include "pursuer/get_country_player.h"
#include "pursuer/load_list_enemy.h"
#include "pursuer/pursuer_model.h"
#include "runflow/ads_link.h"
#include "runflow/not_saved_notice.h"
#include "platform/anim/animator.h"
#include "platform/render/camera.h"
#include "runflow/message_save_me.h"
#include "runflow/modules_run.h"
#include "runner/camera_opening.h"
#include "runner/swipe_recogniser.h"
#include "platform/core/log.h"
#include "runner/camera_controller.h"
#include "scenes/boundary_fill.h"
#include "runner/speed_look.h"
#include "platform/anim/particles.h"
#include "scenes/ui_build.h"
#include "scenes/world.h"
#include "state/effect_level.h"
#include "track/terrain_controller.h"
#include "track/world_look.h"
#include "track/soft_shadow.h"
#include "platform/render/render_settings.h"
#include "widgets/generic_components.h"
#include "widgets/page_transition.h"
#include "startup/loading.h"
#include "services/ads_consent.h"
#include "services/analytics_manager.h"
#include "services/ads_controller.h"
#include "services/house_ads.h"
#include "platform/device/device.h"

namespace scenes {

void RegisterGameScenes() {
  zv::Engine& engine = zv::Engine::Get();
  engine.RegisterScene(kLoadingScene, BuildLoadingScene);
  engine.RegisterScene(kMainScene, BuildMainScene);
  // The second loader asks for the main scene by this name.
  engine.RegisterScene("MainGame", BuildMainScene);
}

void BuildLoadingScene(zv::Scene& scene) {
  InstallBoundary();
  zv::GameObject* resources = scene.CreateGameObject("ListResources");
  resources->AddComponent<ListResourcesGame>();
  zv::GameObject* boot = scene.CreateGameObject("LoadDataGame");
  boot->AddComponent<LoadDataGame>()->listResources = resources;

  zv::GameObject* canvas = scene.CreateGameObject("Canvas");
  canvas->AddComponent<zv::Canvas>();
  zv::Transform* ui = &canvas->transform;
  zv::GameObject* background = Stretched("Background", ui);
  background->AddComponent<zv::Image>()->color = zv::Color::Hex(0x1F3A68);
  AddLabel(UIObject("Title", ui, {0.5f, 1}, {0, -150}, {440, 100}), "ZORVANE", 72)->color = colors::kCoin;
  zv::GameObject* bar = UIObject("Progress", ui, {0.5f, 0}, {0, 200}, {360, 28});
  AddPanel(bar, colors::kSecondary, "button_grey");
  zv::GameObject* fill = Stretched("Fill", &bar->transform);
  fill->GetComponent<zv::RectTransform>()->Stretch(4, 4, 4, 4);
  zv::Image* fillImage = fill->AddComponent<zv::Image>();
  fillImage->type = zv::ImageType::Filled;
  fillImage->fillMethod = zv::FillMethod::Horizontal;
  fillImage->fillAmount = 0;  // empty while the first launch waits for the consent answer
  fillImage->color = colors::kGo;
  // The percentage on the bar, and "Tap to play" in the bar's place once it is full,
  // so the character above stands clear.
  zv::Label* percent = AddLabel(UIObject("Percent", ui, {0.5f, 0}, {0, 200}, {200, 40}), "0 %", 24);
  zv::GameObject* tap = UIObject("PressAnyKey", ui, {0.5f, 0}, {0, 200}, {440, 60});
  AddLabel(tap, "", 36);

  // The advertising controller and its network live to the end of the process;
  // the controller waits, disabled, for the consent answer.
  zv::GameObject* adsObject = scene.CreateGameObject("ADSController");
  HouseAdNetwork* network = adsObject->AddComponent<HouseAdNetwork>();
  network->settings = HouseAdSettings::FromConfig(zv::Device::config());
  ADSController* ads = adsObject->AddComponent<ADSController>();
  ads->network = network;
  ads->SetEnabled(false);

  // The loader is the intro: on a first launch it waits for the consent answer.
  zv::GameObject* loader = scene.CreateGameObject("LoadController");
  LoadController* load = loader->AddComponent<LoadController>();
  load->pressAnyKey = tap;
  load->_text = percent;
  load->_slider = fillImage;
  load->progressBar = bar;
  // The two pools survive the change to the main scene.
  zv::GameObject* poolOthers = scene.CreateGameObject("PoolOthers");
  load->poolOthers = poolOthers;
  zv::GameObject* pool = scene.CreateGameObject("PoolTerrains");
  load->poolTerrains = pool;
  std::string error;
  if (!BuildWorldContent(poolOthers, pool, error))
    zv::LogWarning("the game runs without its world: " + error);
  BuildLoadingArt(scene, ui, background);
  BuildConsentDialog(ui, ads, loader);
  // The attribution link, like the advertising controller, lives to the end of the process.
  scene.CreateGameObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
}

void BuildMainScene(zv::Scene& scene) {
  InstallBoundary();
  // Every particle system emits as much as the level of effects asks.
  effect_level::InstallEffectLevel();
  zv::GameObject* world = scene.CreateGameObject("World");
  // The camera rig: the menu puts it at the height of the ground the character
  // stands on. The world camera under it looks down the track.
  zv::GameObject* rig = scene.CreateGameObject("ParentCam", &world->transform);
  zv::GameObject* cam = scene.CreateGameObject("MainCameraWorld", &rig->transform);
  cam->tag = "MainCamera";
  cam->AddComponent<zv::Camera>()->fieldOfView = 55;
  const zv::Vec3 runPoint{0, 7, -11}, runAngle{18, 0, 0};
  const zv::Vec3 menuPoint{0, 2.5f, -8.0f}, menuAngle{9.5f, 0, 0};
  // The camera's opening: the run starts it ("TriPlay") and the follow begins at
  // its end state "CameraMenuRun". The menu view looks at the character from low
  // and near, so it stands between the title and the play button.
  auto* opening = cam->AddComponent<CameraOpening>();
  opening->menuPoint = menuPoint;
  opening->menuAngle = menuAngle;
  opening->runPoint = runPoint;
  opening->runAngle = runAngle;
  cam->transform.localPosition = menuPoint;
  cam->transform.SetLocalEulerAngles(menuAngle);
  CameraController* follow = cam->AddComponent<CameraController>();
  follow->originPoint = runPoint;
  follow->originAngle = runAngle;
  TerrainController* stream = cam->AddComponent<TerrainController>();
  ConfigureStream(*stream);
  // The scenery's sky turns slowly, its clouds drifting, while sky effects are on
  // (the settings dialog switches this component).
  RotateSkyBox* sky = cam->AddComponent<RotateSkyBox>();
  sky->myMatSky = zv::RenderSettings::skybox;
  sky->speed = kSkyTurnSpeed;
  BuildWorldDistance(cam, *stream);

  // The pursuer stands behind the runner; its model is its direct children.
  zv::GameObject* enemy = scene.CreateGameObject("Enemy", &world->transform);
  EnemyController* pursuer = enemy->AddComponent<EnemyController>();
  std::string pursuerError;
  if (!BuildPursuer(enemy, *pursuer, pursuerError)) zv::LogWarning("the pursuer has no model: " + pursuerError);
  Modules::pursuerObject = enemy;
  auto* pursuerShadow = enemy->AddComponent<SoftShadow>();
  pursuerShadow->trackLanding = true;
  pursuerShadow->followFirstChild = true;
  pursuerShadow->radius = 0.9f;
  pursuerShadow->stretchZ = 1.2f;
  // The player's country and the rivals' lists from the score service.
  zv::GameObject* rivals = scene.CreateGameObject("Rivals");
  rivals->AddComponent<GetCountryPlayer>();
  rivals->AddComponent<LoadListEnemy>();
  Modules::rivalsObject = rivals;

  // The main page's container: its canvas holds the menu, the run screen and the dialogs.
  // Every page container sits under one root, one of them active at a time.
  zv::GameObject* pages = scene.CreateGameObject("Pages");
  zv::GameObject* main = scene.CreateGameObject("ContainMainGame", &pages->transform);
  main->AddComponent<zv::Canvas>();
  main->AddComponent<CheckActiveMain>();
  zv::GameObject* content = scene.CreateGameObject("CamContent", &main->transform);
  // The page is added inactive so every reference is in place when it wakes.
  content->SetActive(false);
  PageMainGame* page = content->AddComponent<PageMainGame>();
  page->containMainGame = main;
  page->myCamera = cam;
  page->parentCam = rig;
  // Worn power-up models and the runner's particle effects come from content.
  for (const auto& [name, field] : HeroItemsContent::wornFields) {
    zv::Ref<zv::GameObject> model = HeroItemsContent::worn[name];
    if (field == "itemShoeLeft") page->itemShoeLeft = model;
    if (field == "itemShoeRight") page->itemShoeRight = model;
    if (field == "itemMagnet") page->itemMagnet = model;
    if (field == "itemRocket") page->itemRocket = model;
    if (field == "itemCable") page->itemCable = model;
  }
  auto effect = [&](const char* name, zv::Transform* parent, zv::Vec3 at) -> zv::Ref<zv::GameObject> {
    const zv::GameObject* tpl = EffectsContent::Effect(name);
    if (!tpl) return {};
    zv::GameObject* g = zv::Instantiate(tpl, parent);
    g->transform.localPosition = at;
    g->SetActive(true);
    return g;
  };
  page->parSpeedFly = effect("speedLines", &cam->transform, {0, -1, 8});
  // The top of the speed ramp: the view widens a little and a sparser copy of the
  // flight's speed lines streams past.
  SpeedLook* speedLook = cam->AddComponent<SpeedLook>();
  speedLook->topSpeedLines = effect("speedLines", &cam->transform, {0, -1, 8});
  if (zv::GameObject* lines = speedLook->topSpeedLines.get()) {
    if (auto* ps = lines->GetComponent<zv::ParticleSystem>()) {
      ps->rateOverTime *= 0.35f;
      ps->startColor.a *= 0.7f;
      ps->Stop(true, true);
    }
  }
  page->parReborn = effect("reviveBurst", &world->transform, {0, 1, 0});
  page->parSkisCollider = effect("hoverboardCrash", &world->transform, {0, 0.5f, 0});
  zv::Transform* ui = &main->transform;
  BuildMenu(*page, ui);
  BuildHud(*page, ui);
  BuildPanelMissions(*page, ui);
  BuildDialogSaveMe(*page, ui);
  // Settings first: it then takes the back key before the pause dialog it opens over.
  BuildDialogSetting(*page, ui);
  BuildDialogPause(*page, ui);
  BuildDialogBuyKeys(*page, ui);
  BuildDialogBonusFirst(*page, ui);
  BuildShareRateDialogs(*page, ui);
  BuildDialogFreeRewards(*page, ui);
  WireSettingButtons(*page, ui);
  // The notice of the desktop advertising controller.
  // Solid, so the page's labels do not show through the words; ShowNotice makes
  // it as tall as its text needs, the text kept inside the rim.
  zv::GameObject* notice = UIObject("NoticeNoVideo", ui, {0.5f, 0}, {0, 340}, {440, 64});
  AddPanel(notice, {1, 1, 1, 1}, "panel_solid")->raycastTarget = false;  // buttons under it stay pressable
  zv::Label* noticeText = ChildLabel("Text", &notice->transform, "", 26);  // filled in the current language when shown
  noticeText->gameObject()->GetComponent<zv::RectTransform>()->Stretch(16, 10, 16, 10);
  notice->AddComponent<DisableMe>();
  notice->SetActive(false);
  DesktopAds::Instance().noticeNoVideo = notice;
  main->AddComponent<NotSavedNotice>();  // the same notice says when saving stops working
  zv::GameObject* adCanvas = scene.CreateGameObject("HouseAds");
  adCanvas->AddComponent<zv::Canvas>()->sortingOrder = 50;  // over every page and dialog
  BuildHouseAdPages(&adCanvas->transform);
  BuildHouseAdStand(scene);
  BuildHouseAdBanner(*page);

  BuildPageHighScore(*page, &pages->transform);
  BuildPageOpenBox(*page, &pages->transform);
  BuildPageAchievement(*page, &pages->transform);
  BuildLaterPages(*page, &pages->transform);
  // Page changes slide the new page's content in under a veil that fades off.
  zv::GameObject* veilCanvas = scene.CreateGameObject("PageVeil");
  veilCanvas->AddComponent<zv::Canvas>()->sortingOrder = 40;  // over the pages, under the house ads
  zv::Image* veil = Stretched("Veil", &veilCanvas->transform)->AddComponent<zv::Image>();
  veil->color = colors::kOutline;
  veil->raycastTarget = false;
  pages->AddComponent<PageTransitions>()->veil = veil;
  // The characters and boards page is built: its menu button shows.
  if (zv::GameObject* heroButton = Modules::GetChildGameObject(page->containUIMenu.get(), "ButtonHero")) heroButton->SetActive(true);
  SwipeRecogniser* swipes = content->AddComponent<SwipeRecogniser>();
  for (auto [mine, theirs] : {std::pair{&page->mesSetting, &swipes->mesSetting},
                              std::pair{&page->mesPauseGame, &swipes->mesPauseGame},
                              std::pair{&page->listLanguageBox, &swipes->listLanguageBox},
                              std::pair{&page->mesSaveMeBox, &swipes->mesSaveMeBox},
                              std::pair{&page->mesNotEnoughKey, &swipes->mesNotEnoughKey},
                              std::pair{&page->mesCountTime, &swipes->mesCountTime},
                              std::pair{&page->bonusFirstBox, &swipes->bonusFirstBox},
                              std::pair{&page->rateBox, &swipes->rateBox},
                              std::pair{&page->shareFBBox, &swipes->shareFBBox},
                              std::pair{&page->inviteFBBox, &swipes->inviteFBBox}})
    *theirs = *mine;
  BuildOutwardServices(scene);
  content->SetActive(true);
}

}  // namespace scenes
