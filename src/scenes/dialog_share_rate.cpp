// The rating, share and invite dialogs with their menu buttons, and the small
// outward services of the main scene: sharing and rating, the social sign-in's
// start and the return reminder.
#include "localisation/all_languages.h"
#include "meta/page_main_game.h"
#include "runflow/ads_link.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"
#include "services/call_notifications.h"
#include "services/fb_controller.h"
#include "services/message_setting.h"
#include "services/share_and_rate.h"
#include "state/modules.h"

namespace scenes {

namespace {
// One dialog: title, note, the action button and a close button.
template <class Box>
zv::GameObject* BuildBox(const char* name, const char* buttonName, zv::Transform* ui, void (Box::*action)(),
                         Box*& out) {
  zv::GameObject* root = nullptr;
  zv::GameObject* panel = DialogRoot(name, ui, {420, 380}, &root);
  Box* box = root->AddComponent<Box>();
  zv::Transform* p = &panel->transform;
  box->textTitle = AddLabel(UIObject("TextTitle", p, {0.5f, 1}, {0, -52}, {250, 60}), "", 38);  // clear of the close button
  IconButton("ButtonClose", p, {1, 1}, {-42, -42}, {kTouch, kTouch}, "close", colors::kSecondary,
             Bind(box, &Box::ButtonCloseClick));
  zv::Label* note = AddLabel(UIObject("TextNote", p, {0.5f, 0.5f}, {0, 10}, {360, 150}), "", 24);
  note->outline = 0;
  box->textNote = note;
  zv::Label* caption = nullptr;
  TextButton(buttonName, p, {0.5f, 0}, {0, 60}, {280, 80}, "", colors::kGo, Bind(box, action), &caption);
  box->textButton = caption;
  out = box;
  return root;
}

// Opens a dialog from the menu as the page opens its own: texts first, then in.
template <class Box>
std::function<void()> Opener(Box* box) {
  zv::Ref<Box> ref(box);
  return [ref] {
    Box* b = ref.get();
    if (!b) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    b->StartShowMessage();
    b->gameObject()->SetActive(true);
    ui::SetTrigger(b->gameObject(), "TriOpen");
  };
}
}  // namespace

void BuildShareRateDialogs(PageMainGame& page, zv::Transform* ui) {
  MessageRate* rate = nullptr;
  MessageShareFB* share = nullptr;
  MessageInviteFB* invite = nullptr;
  page.rateBox = BuildBox("RateBox", "ButtonRateGame", ui, &MessageRate::ButtonRateClick, rate);
  page.shareFBBox = BuildBox("ShareFBBox", "ButtonShareGame", ui, &MessageShareFB::ButtonShareClick, share);
  page.inviteFBBox = BuildBox("InviteFBBox", "ButtonInviteFriends", ui, &MessageInviteFB::ButtonInviteClick, invite);

  // A column of round buttons at the right, below the title (the free rewards
  // have the column under the settings button).
  if (zv::GameObject* menu = page.containUIMenu.get()) {
    zv::Transform* m = &menu->transform;
    const zv::Vec2 size{kTouch + 8, kTouch + 8};
    IconButton("ButtonRate", m, {1, 1}, {-56, -272}, size, "star", colors::kSecondary,
               Bind(&page, &PageMainGame::ButtonRateClick));
    IconButton("ButtonShare", m, {1, 1}, {-56, -350}, size, "share", colors::kSecondary, Opener(share));
    IconButton("ButtonInvite", m, {1, 1}, {-56, -428}, size, "invite", colors::kSecondary, Opener(invite));
  }
}

void BuildOutwardServices(zv::Scene& scene) {
  scene.CreateGameObject("ShareAndRate")->AddComponent<ShareAndRate>();
  scene.CreateGameObject("FbController")->AddComponent<FbController>();

  CallNotifications* reminder = scene.CreateGameObject("CallNotifications")->AddComponent<CallNotifications>();
  reminder->settings = ReminderSettings::FromConfig(zv::Device::config());
  ReminderScheduler& scheduler = CallNotifications::DesktopScheduler();
  reminder->scheduler = &scheduler;
  // No user scheduler: the setting goes back off, and the player is told.
  scheduler.onUnavailable = [](const std::string&) {
    Modules::returnReminder = 0;
    Modules::SaveReturnReminder();
    ShowNotice(ui::Lang(AllLanguages::menuRemindersUnavailable));
    if (PageMainGame* page = MainPage())
      if (zv::GameObject* box = page->mesSetting.get())
        if (auto* setting = box->GetComponent<MessageSetting>()) setting->RefreshValues();
  };
}

}  // namespace scenes
