// The language picker: fills its list from the language table and applies a choice.
#include "meta/message_list_language.h"

#include "localisation/all_languages.h"
#include "meta/button_language.h"
#include "meta/page_main_game.h"
#include "platform/object/engine.h"
#include "art/icons.h"
#include "platform/ui/widgets.h"
#include "runflow/message_pause_game.h"
#include "runflow/back_key.h"
#include "state/modules.h"

// Opening the picker rebuilds its list from the AllLanguages tables, reusing one child as the
// template and first entry and copying it for the rest. Each entry's ButtonLanguage holds its
// language index and a reference back to this object, so a press returns here as the
// "ChangeLanguage" message registered below. The choice is then stored in Modules, saved and
// pushed to whichever dialogs and page exist before the picker closes.
MessageListLanguage::MessageListLanguage() {
  Method("StartShowMessage", &MessageListLanguage::StartShowMessage);
  Method("ChangeLanguage", &MessageListLanguage::ChangeLanguage);
  Method("CloseListLanguage", &MessageListLanguage::CloseListLanguage);
}

void MessageListLanguage::StartShowMessage() {
  ui::SetText(textTitle, ui::Lang(AllLanguages::menuLanguage), ui::FontA());
  zv::GameObject* list = contentList.get();
  if (!list) return;
  zv::GameObject* item = nullptr;
  // Every entry but the template goes; hidden now so the layout skips it this frame.
  for (zv::Transform* child : list->transform.children()) {
    zv::GameObject* g = child->gameObject();
    // An entry already marked destroyed can still be among the children; it must not become the
    // template.
    if (g->destroyed()) continue;
    if (g->name == "Item" && !item) {
      item = g;
      continue;
    }
    g->SetActive(false);
    zv::Destroy(g);
  }
  if (!item) return;
  const auto& icons = AllLanguages::listIconLang;
  const auto& fonts = AllLanguages::listFontLangA;
  for (int i = 0; i < AllLanguages::kLanguageCount; ++i) {
    // Languages past the end of listSupport count as offered: with 3 flags in it, index 5 is still
    // listed.
    if (i < static_cast<int>(AllLanguages::listSupport.size()) && !AllLanguages::listSupport[i]) continue;
    zv::GameObject* entry = i == 0 ? item : zv::Instantiate(item, &list->transform);
    // Only copies are renamed: the template must stay "Item", because the next opening looks it up
    // by that name.
    if (i > 0) entry->name = "Item" + AllLanguages::listLangShort[i];  // "ItemFR": a script or test can pick one
    if (zv::GameObject* avatar = Modules::GetChildGameObject(entry, "Avatar")) {
      const zv::Sprite* flag = i < static_cast<int>(icons.size()) ? icons[i] : nullptr;
      ui::SetSprite(ui::ImageOf(avatar), flag ? flag : art::GetIcon("flag_" + AllLanguages::listLangShort[i]));
    }
    if (zv::GameObject* name = Modules::GetChildGameObject(entry, "Name"))
      ui::SetText(ui::LabelOf(name), AllLanguages::listLanguage[i],
                  i < static_cast<int>(fonts.size()) ? fonts[i] : ui::FontA());
    ButtonLanguage* button = entry->GetComponent<ButtonLanguage>();
    // The template survives from one opening to the next, so it may already carry this component;
    // adding it only when absent avoids a second one.
    if (!button) button = entry->AddComponent<ButtonLanguage>();
    button->indexLang = i;
    button->listLanguageBox = gameObject();
    // A copied press handler would still call the template's entry: each entry gets its own.
    if (zv::Button* press = entry->GetComponent<zv::Button>()) {
      // The handler holds a reference instead of a raw pointer, so it does nothing if the entry is
      // gone by then.
      zv::Ref<ButtonLanguage> ref(button);
      press->onClick.clear();
      press->AddListener([ref] {
        if (ButtonLanguage* b = ref.get()) b->ClickButton();
      });
    }
  }
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
  // An index outside the table changes nothing, not even the sound plays.
  if (indexLang < 0 || indexLang >= static_cast<int>(AllLanguages::listLangShort.size())) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // Set before the save and the relabelling below, which need the new language in place.
  Modules::indexLanguage = indexLang;
  Modules::SaveSettingValue();
  if (zv::GameObject* setting = settingBox.get())
    for (auto& c : setting->components())
      if (c->HasMethod("StartShowMessage")) c->SendMessage("StartShowMessage");
  if (zv::GameObject* pause = pauseBox.get())
    if (auto* dialog = pause->GetComponent<MessagePauseGame>()) dialog->ChangeAllLanguage();
  if (PageMainGame* page = MainPage()) page->ChangeAllLanguage();
  Close();
}

void MessageListLanguage::CloseListLanguage() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Close();
}

void MessageListLanguage::Close() {
  ui::SetTrigger(gameObject(), "TriClose");
  // With an animator the object stays active here so the closing can play; without one it is
  // hidden at once.
  if (!ui::HasAnimator(gameObject())) gameObject()->SetActive(false);
}

// The back key closes the picker without a change.
void MessageListLanguage::Update() {
  if (TakeBackKey()) CloseListLanguage();
}
