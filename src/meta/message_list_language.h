// MessageListLanguage: the language picker. It lists every offered language,
// each name in its own font and with its flag; choosing one switches
// Modules::indexLanguage, saves the settings and relabels the settings dialog,
// the pause dialog and the main page at once.
#pragma once
#include "widgets/ui_access.h"
#include "platform/object/component.h"

class MessageListLanguage : public zv::ComponentT<MessageListLanguage> {
 public:
  // The dialogs refreshed after a change.
  zv::Ref<zv::GameObject> settingBox, pauseBox;
  // The list container; its child named "Item" is the entry template.
  zv::Ref<zv::GameObject> contentList;
  ui::LabelRef textTitle;

  MessageListLanguage();
  void Update() override;

  void StartShowMessage();
  void ChangeLanguage(int indexLang);
  void CloseListLanguage();

 private:
  void Close();
};
