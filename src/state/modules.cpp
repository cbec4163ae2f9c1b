// The Modules record's reset for tests: every field back to its initial value,
// generated from the same list that declares the fields.
#include "state/modules.h"

#include "platform/ui/sprite.h"

void Modules::ResetForTests() {
#define MODULES_FIELD(type, name, ...) name = decltype(name){__VA_ARGS__};
#include "state/modules_fields.inc"
#undef MODULES_FIELD
  indexLanguage = 0;
  coinBonusInvite = 300;
}
