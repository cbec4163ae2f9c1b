// The game's two scenes, built by code: the loading scene (profile, resources,
// segment pool, then the main scene) and the main scene (every page container,
// the run screen and the dialogs). Each page and dialog is built by its own file.
#pragma once
#include "platform/object/game_object.h"
#include "platform/object/scene.h"
#include "services/ads_controller.h"

class PageMainGame;


namespace scenes {

constexpr const char* kLoadingScene = "Loading";
constexpr const char* kMainScene = "GameMain";
// Degrees a second the sky turns while sky effects are on.
constexpr float kSkyTurnSpeed = 3.0f;

// Registers both scenes with the engine.
void RegisterGameScenes();
void BuildLoadingScene(zv::Scene& scene);
// The loading scene's art (loading_art.cpp): the chosen character on the scenery's
// road before its skyline, and the tips; `plainBackground` hides when it is up.
void BuildLoadingArt(zv::Scene& scene, zv::Transform* ui, zv::GameObject* plainBackground);
void BuildMainScene(zv::Scene& scene);

// The parts of the main scene, one file each. `ui` is the canvas root.
void BuildMenu(PageMainGame& page, zv::Transform* ui);
// The house network's full-screen pages (on their own canvas), then the menu's banner strip.
void BuildHouseAdPages(zv::Transform* ui);
// The turning stand their pages show the item on, filmed by its own camera.
void BuildHouseAdStand(zv::Scene& scene);
void BuildHouseAdBanner(PageMainGame& page);
// The first launch's consent dialog over the loading screen; `intro` continues the start-up.
void BuildConsentDialog(zv::Transform* ui, ADSController* ads, zv::GameObject* intro);
void BuildHud(PageMainGame& page, zv::Transform* ui);
// The power-up timer panels' holder, templates and floors under the run screen.
void BuildTimerPanels(PageMainGame& page, zv::Transform* hud);
// Missions and challenges: dialogs, banners, reward panel, menu buttons (panel_missions.cpp).
void BuildPanelMissions(PageMainGame& page, zv::Transform* ui);
void BuildDialogSaveMe(PageMainGame& page, zv::Transform* ui);
void BuildDialogPause(PageMainGame& page, zv::Transform* ui);
void BuildDialogBuyKeys(PageMainGame& page, zv::Transform* ui);
void BuildDialogBonusFirst(PageMainGame& page, zv::Transform* ui);
// The rating, share and invite dialogs and their menu buttons; then the objects of
// sharing and rating, the social sign-in's start and the return reminder.
void BuildShareRateDialogs(PageMainGame& page, zv::Transform* ui);
void BuildOutwardServices(zv::Scene& scene);
// The free-key and free-hoverboard dialogs, and the menu buttons that open them.
void BuildDialogFreeRewards(PageMainGame& page, zv::Transform* ui);
// The settings dialog and the language picker (built before the pause dialog), then
// the wiring of the menu's and the pause dialog's settings buttons (after it).
void BuildDialogSetting(PageMainGame& page, zv::Transform* ui);
zv::GameObject* BuildDialogLanguage(PageMainGame& page, zv::Transform* ui);
void WireSettingButtons(PageMainGame& page, zv::Transform* ui);
void BuildPageHighScore(PageMainGame& page, zv::Transform* ui);
void BuildPageOpenBox(PageMainGame& page, zv::Transform* ui);
void BuildPageAchievement(PageMainGame& page, zv::Transform* ui);
void BuildPageHero(PageMainGame& page, zv::Transform* root);
// Containers of pages that later parts build (character, shop): empty for now.
void BuildLaterPages(PageMainGame& page, zv::Transform* root);
// The shop page (single-use items and upgrades).
void BuildPageShop(PageMainGame& page, zv::Transform* root);

}  // namespace scenes
