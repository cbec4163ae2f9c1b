// The keys-needed dialog (a revive costs more keys than the player owns) and the
// one-time first-loss bonus dialog.
#pragma once
#include "platform/object/component.h"

class MessageBuyKeys : public zv::ComponentT<MessageBuyKeys> {
 public:
  MessageBuyKeys();
  void StartShowMessage();
  void ButtonApply();
  void ButtonCancel();
};

class MessageBonusFirst : public zv::ComponentT<MessageBonusFirst> {
 public:
  MessageBonusFirst();
  void ButtonCloseBox();
};
