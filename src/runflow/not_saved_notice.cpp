/*
 * Polls the key-value store every frame and shows the localised not-saved message when one is due.
 */
#include "runflow/not_saved_notice.h"

#include "localisation/all_languages.h"
#include "widgets/ui_access.h"
#include "platform/store/kv_store.h"
#include "runflow/ads_link.h"

void NotSavedNotice::Update() {
  if (zv::KeyValueStore::Main().TakeNotSavedNotice()) ShowNotice(ui::Lang(AllLanguages::menuNotSaved));
}
