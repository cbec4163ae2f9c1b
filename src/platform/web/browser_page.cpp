// Calls from the game into its page (web/shell.html): copying the profile to
// IndexedDB, notices about the profile, opening links, and the page's language.
#include <emscripten.h>

#include "platform/store/kv_store.h"
#include "platform/web/browser.h"

namespace {

// The page queues a copy when one is already running, so every commit reaches IndexedDB.
EM_JS(void, PageSyncProfile, (), {
  if (Module.zvSyncProfile) Module.zvSyncProfile();
});
EM_JS(void, PageNotice, (const char* kind), {
  if (Module.zvNotice) Module.zvNotice(UTF8ToString(kind));
});
EM_JS(void, PageLanguage, (const char* tag), {
  if (Module.zvLanguage) Module.zvLanguage(UTF8ToString(tag));
});
// noopener: the new tab gets no handle back to the game.
EM_JS(void, PageOpen, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});

}  // namespace

namespace zv::web {

void ConnectStore(KeyValueStore& store) {
  store.onCommitted = PageSyncProfile;
  if (!store.movedAsidePath().empty()) PageNotice("damaged");
  else if (!store.notSavedReason().empty()) PageNotice("not-saved");
  PageSyncProfile();  // a new profile's file goes to IndexedDB at once
}

bool OpenLink(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0 && url.rfind("mailto:", 0) != 0) return false;
  PageOpen(url.c_str());
  return true;
}

void SetPageLanguage(const std::string& tag) { PageLanguage(tag.c_str()); }

}  // namespace zv::web
