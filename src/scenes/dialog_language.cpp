// The language picker: a title, a close button and a scroll list of the eleven
// languages, filled from one "Item" template (flag and name) when it opens.
#include "meta/button_language.h"
#include "meta/message_list_language.h"
#include "meta/page_main_game.h"
#include "platform/ui/scroll.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"

namespace scenes {

zv::GameObject* BuildDialogLanguage(PageMainGame& page, zv::Transform* ui) {
  zv::GameObject* root = nullptr;
  zv::GameObject* panel = DialogRoot("ListLanguageBox", ui, {400, 740}, &root);
  MessageListLanguage* picker = root->AddComponent<MessageListLanguage>();
  zv::Transform* p = &panel->transform;
  picker->textTitle = AddLabel(UIObject("TextTitle", p, {0.5f, 1}, {-20, -46}, {300, 56}), "LANGUAGE", 38);
  IconButton("ButtonClose", p, {1, 1}, {-42, -42}, {kTouch, kTouch}, "close", colors::kSecondary,
             Bind(picker, &MessageListLanguage::CloseListLanguage));

  // The scroll viewport and its content, which grows to hold the entries. It
  // shows seven and a half entries, so the cut one says the list goes on.
  zv::GameObject* view = UIObject("ScrollList", p, {0.5f, 1}, {0, -90}, {360, 604}, {0.5f, 1});
  view->AddComponent<zv::Image>()->color = zv::Color{0, 0, 0, 0.15f};
  zv::GameObject* content = AddVerticalScroll(view, "Content", 8, 8)->gameObject();
  picker->contentList = content;

  // The entry template: a full-width button with the flag at the left and the name.
  zv::GameObject* item = UIObject("Item", &content->transform, {0.5f, 1}, {0, 0}, {344, 72});
  AddButton(item, colors::kSecondary, nullptr, "button_grey");
  item->AddComponent<zv::LayoutElement>()->preferredHeight = 72;
  item->AddComponent<ButtonLanguage>();
  zv::GameObject* avatar = UIObject("Avatar", &item->transform, {0, 0.5f}, {52, 0}, {66, 44});
  avatar->AddComponent<zv::Image>()->raycastTarget = false;
  // One line high, clear of the button's edges: a long name ("Português
  // (Brasil)") is drawn a little smaller on one line rather than on two.
  zv::Label* name = ChildLabel("Name", &item->transform, "English", 30, zv::TextAlign::Left);
  name->gameObject()->GetComponent<zv::RectTransform>()->Stretch(96, 14, 12, 14);

  page.listLanguageBox = root;
  return root;
}

}  // namespace scenes
