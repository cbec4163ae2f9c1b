// The results and rankings page.
#include "meta/page_achievement.h"

#include "widgets/arrive_in_turn.h"

#include <cctype>

#include "art/icons.h"
#include "localisation/all_languages.h"
#include "meta/effect_up_score.h"
#include "meta/hero_pictures.h"
#include "meta/page_widgets.h"
#include "meta/page_main_game.h"
#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "pursuer/load_list_enemy.h"
#include "pursuer/score_service.h"
#include "runner/hero_catalogue.h"
#include "state/player_name.h"
#include "state/save_load_data.h"
#include "runflow/back_key.h"
#include "platform/object/engine.h"
#include "runflow/ads_link.h"
#include "widgets/generic_components.h"
#include "widgets/page_switch.h"
#include "state/modules.h"

// Shows the result of a run, the player's own line and four score boards, and takes a typed name
// or friend code. CallStart resets the page and starts its timers; a one-second poll then copies
// ScoreService data into the rows, redrawing a board only when its version changed. Update delays
// scrolling to the own line and gives keyboard input to the name or the friend code, with one of
// them open at a time. Timers find methods by the names registered here, so these strings must
// match those passed to Invoke and CancelInvoke. Callbacks hold a Ref and test it before touching
// the page.
PageAchievement::PageAchievement() {
  Method("CallStart", &PageAchievement::CallStart);
  Method("BlinkDoubleCoin", &PageAchievement::BlinkDoubleCoin);
  Method("DoubleCoins", &PageAchievement::DoubleCoins);
  Method("ButtonTopFacebookClick", &PageAchievement::ButtonTopFacebookClick);
  Method("ButtonTopCountryClick", &PageAchievement::ButtonTopCountryClick);
  Method("ButtonTopWorldClick", &PageAchievement::ButtonTopWorldClick);
  Method("ButtonTopMultiplayerClick", &PageAchievement::ButtonTopMultiplayerClick);
  Method("ButtonLoginFacebook", &PageAchievement::ButtonLoginFacebook);
  Method("ButtonPlayClick", &PageAchievement::ButtonPlayClick);
  Method("ButtonGoHomeClick", &PageAchievement::ButtonGoHomeClick);
  Method("ButtonShopClick", &PageAchievement::ButtonShopClick);
  Method("PostScoreFacebook", &PageAchievement::PostScoreFacebook);
  Method("GetScoreFacebook", &PageAchievement::GetScoreFacebook);
  Method("GetBoardScoreFacebook", &PageAchievement::GetBoardScoreFacebook);
  Method("PostScoreWorld", &PageAchievement::PostScoreWorld);
  Method("ButtonAddFriend", &PageAchievement::ButtonAddFriend);
  Method("ButtonEditName", &PageAchievement::ButtonEditName);
}

// Also run by CallStart, so the page picks up a language changed since the last visit. ShowOwnName
// and ShowFriendCode write their lines themselves because the text depends on whether something is
// being typed.
void PageAchievement::ChangeAllLanguage() {
  const std::string a = ui::FontA();
  ui::SetText(textPlay, ui::Lang(AllLanguages::menuPlay), a);
  ui::SetText(textShop, ui::Lang(AllLanguages::menuShop), a);
  ShowOwnName();
  ui::SetText(textEditName, ui::Lang(AllLanguages::topSetName), a);
  ui::SetText(textScore, ui::Lang(AllLanguages::topScore), a);
  ui::SetText(textDoubleCoin, ui::Lang(AllLanguages::topDoubleCoin), a);
  ui::SetText(textTopFriendB, ui::Lang(AllLanguages::topTopFriend), a);
  ui::SetText(textTopFriendC, ui::Lang(AllLanguages::topTopFriend), a);
  ui::SetText(textTopCountryA, ui::Lang(AllLanguages::topTopCountry));
  ui::SetText(textTopCountryB, ui::Lang(AllLanguages::topTopCountry), a);
  ui::SetText(textTopCountryC, ui::Lang(AllLanguages::topTopCountry), a);
  // This label keeps the text it has and only takes the new font.
  ui::SetText(textTopWorldA, ui::GetText(textTopWorldA), a);
  ui::SetText(textTopWorldB, ui::Lang(AllLanguages::topTopWorld), a);
  ui::SetText(textTopWorldC, ui::Lang(AllLanguages::topTopWorld), a);
  ui::SetText(textTopMultiplayerA, ui::Lang(AllLanguages::topTopMultiplayer));
  ui::SetText(textTopMultiplayerB, ui::Lang(AllLanguages::topTopMultiplayer), a);
  ui::SetText(textTopMultiplayerC, ui::Lang(AllLanguages::topTopMultiplayer), a);
  for (const ui::LabelRef* l : {&textLoadingA, &textLoadingB, &textLoadingC, &textLoadingD})
    ui::SetText(*l, ui::Lang(AllLanguages::topLoading), a);
  ui::SetText(textLoginFB, ui::Lang(AllLanguages::topLoginFacebook), a);
  ui::SetText(textBestScore, ui::Lang(AllLanguages::otherBestScore), a);
  ui::SetText(textNoteBonus,
              ui::Lang(AllLanguages::topNoteGetStart) + " 10000 " + ui::Lang(AllLanguages::topNoteGetEnd), a);
  ui::SetText(textAddFriend, ui::Lang(AllLanguages::topAddFriend), a);
  ShowFriendCode();
  // Board rows and status lines contain translated words too. Forgetting the shown version makes
  // the next poll fill them again although the scores did not change.
  for (BoardView* v : {&boardFriend, &boardCountry, &boardWorld, &boardMultiplayer}) v->shownVersion = -1;
}

void PageAchievement::SetDoubleCoinLook(zv::Color image, zv::Color text) {
  ui::SetImageColor(doubleCoinImage, image);
  ui::SetTextColor(doubleCoinLabel, text);
}

// Run on each opening of the page. Modules::showScorePlay tells whether it follows a run: then the
// run's score and coins are shown and the doubling offer is open, otherwise the totals appear and
// the offer is closed.
void PageAchievement::CallStart() {
  // Cancelled before the texts are set, or ShowOwnName would still draw the half-typed name.
  nameEntry.Cancel();
  ChangeAllLanguage();
  ShowResultCard(Modules::showScorePlay);
  float score = Modules::totalScore;
  float coins = static_cast<float>(Modules::totalCoin);
  // BlinkDoubleCoin schedules itself again, so a call left pending would run beside the one
  // started below and the colours would flip twice as often.
  CancelInvoke("BlinkDoubleCoin");
  if (Modules::showScorePlay) {
    score = Modules::scorePlayer;
    coins = static_cast<float>(Modules::coinPlayer);
    ui::SetInteractable(doubleCoin, true);
    Invoke("BlinkDoubleCoin", 0);
  } else {
    SetDoubleCoinLook(colorBlinkCoinA, colorBlinkTextA);
    ui::SetInteractable(doubleCoin, false);
  }
  ui::SetText(textKey, std::to_string(Modules::totalKey));
  ui::SetText(textCoin, std::to_string(Modules::totalCoin));
  if (textHighScore) textHighScore->StartEffect(score);
  if (textHighCoin) textHighCoin->StartEffect(coins);
  // The best the player has run: the score the service ranks once the runs are posted.
  ui::SetText(fbScore, std::to_string(zv::mathf::RoundToInt(Modules::bestRun)));

  // Chosen while showScorePlay still holds its value; the flag is cleared a few lines down so that
  // the next opening without a run shows totals.
  const zv::Sprite* picture = Modules::showScorePlay ? heropictures::Exhausted(Modules::codeHeroUse)
                                                    : heropictures::Character(Modules::codeHeroUse);
  ui::SetSprite(heroPicture, picture);
  ui::SetImageEnabled(heroPicture, picture != nullptr);
  Modules::showScorePlay = false;

  const std::pair<const zv::Ref<zv::GameObject>*, const zv::Ref<zv::GameObject>*> boards[] = {
      {&panelTopCountry, &panelLoadingC}, {&panelTopWorld, &panelLoadingB}, {&panelTopMultiplayer, &panelLoadingD}};
  for (const auto& [content, loading] : boards) {
    // The loading panel is shown only for a board whose content panel is missing. Pairs without a
    // loading panel are skipped.
    if (!*loading) continue;
    if (!*content) {
      (*loading)->SetActive(true);
      if (auto* dots = (*loading)->GetComponent<TextLoading>()) dots->CallStart();
    } else {
      (*loading)->SetActive(false);
    }
  }
  // Typing is closed before ShowFriendCode is called, since that method draws the typing line
  // while the flag is set.
  typingFriendCode = false;
  typedCode.clear();
  // No rank text looks like this: ranks start with "#" and an unknown rank is empty. The first
  // poll therefore sees a difference and writes fbIndex.
  shownRank = "?";
  ShowFriendCode();
  Invoke("PostScoreFacebook", 0);
  Invoke("GetScoreFacebook", 0);
  // First runs without delay, then once a second until OnDisable cancels it.
  InvokeRepeating("GetBoardScoreFacebook", 0, 1.0f);
  Invoke("PostScoreWorld", 0);
}

// Without a name, CancelInvoke stops all of the page's timers, the poll and the blinking included.
// CallStart is what starts them again.
void PageAchievement::OnDisable() {
  CancelInvoke();
  nameEntry.Cancel();
}

void PageAchievement::Update() {
  // revealIn counts frames: set to 2, it drops to 1 in the first Update and to 0 in the second,
  // which is when the list scrolls. At 0 the first test fails, so the scroll happens once per
  // request.
  for (BoardView* v : {&boardFriend, &boardCountry, &boardWorld, &boardMultiplayer})
    if (v->revealIn > 0 && --v->revealIn == 0 && v->scroll && v->ownLine >= 0)
      v->scroll->Reveal(v->rows[static_cast<std::size_t>(v->ownLine)].root.get());
  // Open typing uses up the frame, so the back key gives up the entry and does not also leave the
  // page.
  if (typingFriendCode) {
    TakeTyping();
    return;
  }
  if (nameEntry.active()) {
    TakeNameTyping();
    return;
  }
  if (TakeBackKey()) ButtonGoHomeClick();
}

// ---------------------------------------------------------------- boards

void PageAchievement::PostScoreWorld() {
  // After a run the post (LoadListEnemy) fetches the boards again when it is done.
  ScoreService::Get().RefreshBoards(SaveLoadData::LoadData("CodeCountry", true),
                                    zv::mathf::RoundToInt(Modules::bestRun));
}

// Polled by the timer from CallStart. The four ShowBoard calls return at once while versions are
// unchanged, so the repeated work is the check of the posted run and of the rank.
void PageAchievement::GetBoardScoreFacebook() {
  ShowBoard(boardFriend, static_cast<int>(BoardKind::Friends), false);
  ShowBoard(boardCountry, static_cast<int>(BoardKind::Country), false);
  ShowBoard(boardWorld, static_cast<int>(BoardKind::World), false);
  ShowBoard(boardMultiplayer, static_cast<int>(BoardKind::Rivals), false);
  // A run the service replays before ranking it: "checking" until its verdict,
  // then its rank (the boards are fetched again) or that it was not confirmed.
  ScoreService& service = ScoreService::Get();
  const ScoreService::PostResult& post = service.lastPost();
  if (post.pending) {
    // The verdict may arrive after the page is gone, so the callback holds a Ref and does nothing
    // when it is empty.
    zv::Ref<PageAchievement> self(this);
    service.CheckPendingRun([self] {
      if (PageAchievement* me = self.get()) me->PostScoreWorld();
    });
  }
  const int rank = OwnWorldRank();
  // The order decides: a run still being checked hides the rank, a refused one does too, and only
  // then does a rank such as "#12" appear. Rank 0 means unknown and gives an empty text.
  const std::string shown = post.pending   ? ui::Lang(AllLanguages::topChecking)
                            : post.refused ? ui::Lang(AllLanguages::topNotConfirmed)
                            : rank > 0     ? "#" + std::to_string(rank)
                                           : std::string();
  // Written only on a change, not every second. Words take the page font, while a rank is set
  // without naming one.
  if (shown != shownRank) {
    shownRank = shown;
    if (post.pending || post.refused) ui::SetText(fbIndex, shown, ui::FontA());
    else ui::SetText(fbIndex, shown);
  }
  // Catches a friend code that arrives after the page opened. It is held back while a code is
  // being typed, so the typed line is not replaced.
  if (!typingFriendCode && ScoreService::Get().friendCode() != shownCode) ShowFriendCode();
}

// Fills a tab from its board when the board changed: one line per entry (the
// player's own line highlighted), the indicator saying loading, offline or empty.
void PageAchievement::ShowBoard(BoardView& view, int kind, bool force) {
  const ScoreService& service = ScoreService::Get();
  const ScoreBoard& board = service.board(static_cast<BoardKind>(kind));
  // force draws the board even when its version is already on screen.
  if (!force && board.version == view.shownVersion) return;
  view.shownVersion = board.version;
  const std::string font = ui::FontA();
  // Offline affects only the status line further down. A board that is ready with entries still
  // shows its rows when the service is offline.
  const bool offline = !service.online() || board.state == BoardState::Offline;
  const bool ready = board.state == BoardState::Ready;
  std::size_t shown = 0;
  view.ownLine = -1;
  if (ready) {
    for (const ScoreEntry& e : board.entries) {
      // The page has a fixed set of row widgets; entries beyond them are left out.
      if (shown >= view.rows.size()) break;
      BoardRow& row = view.rows[shown++];
      if (row.root) row.root->SetActive(true);
      // The test for an empty code matters: without it, a player with no code yet would match any
      // entry whose code is empty as well.
      const bool own = !service.friendCode().empty() && e.friendCode == service.friendCode();
      // shown was already raised when the row was taken, so the index of this row is one less.
      if (own) view.ownLine = static_cast<int>(shown - 1);
      // Both cases set a colour because rows are reused, and the own line may sit in another row
      // after an update.
      ui::SetImageColor(row.back, own ? colorOwnRow : colorRow);
      ui::SetText(row.rank, std::to_string(e.rank), font);
      // A player without a name is shown the no-name text of the page's language.
      const std::string& name = e.name.empty() ? ui::Lang(AllLanguages::topNoName) : e.name;
      ui::SetText(row.name, own ? ui::Lang(AllLanguages::topYou) + (e.name.empty() ? "" : " · " + name) : name, font);
      ui::SetText(row.score, std::to_string(zv::mathf::RoundToInt(e.score)), font);
      const auto& icons = HeroCatalogue::avatarIcons;
      // The character number comes with the score entry, so it is checked against the icon list
      // before indexing. An index out of range, or an icon that is not found, gives the blank
      // avatar.
      const zv::Sprite* face = e.character >= 0 && e.character < static_cast<int>(icons.size())
                                   ? art::GetIcon(icons[static_cast<std::size_t>(e.character)])
                                   : nullptr;
      ui::SetSprite(row.avatar, face ? face : Modules::iconAvatarNull);
    }
  }
  // Rows left from a longer board are switched off: after 10 entries, a board of 7 hides rows 7 to
  // 9.
  for (std::size_t i = shown; i < view.rows.size(); ++i)
    if (view.rows[i].root) view.rows[i].root->SetActive(false);
  // A board that changed comes in line by line.
  if (shown > 0 && view.rows.front().root)
    if (zv::Transform* list = view.rows.front().root->transform.parent())
      if (auto* arrive = list->gameObject()->GetComponent<ArriveInTurn>()) arrive->Play();
  // Asks Update to scroll to the own line on its second pass; 0 drops a request left from the
  // earlier contents.
  view.revealIn = view.ownLine >= 0 ? 2 : 0;
  zv::GameObject* loading = view.loading.get();
  if (!loading) return;
  auto* dots = loading->GetComponent<TextLoading>();
  // Rows are visible, so the indicator goes and its UpdateText timer is stopped with it.
  if (ready && shown > 0) {
    loading->SetActive(false);
    if (dots) dots->CancelInvoke("UpdateText");
    return;
  }
  loading->SetActive(true);
  // Neither offline nor ready means the board is still on its way, so the dots run.
  if (!offline && !ready) {
    if (dots) dots->CallStart();
    return;
  }
  // Offline, or a board with no one on it yet: a plain line, no dots.
  if (dots) dots->CancelInvoke("UpdateText");
  // Set after the dots' timer is cancelled, so that it does not write over this line.
  ui::SetText(view.status, ui::Lang(offline ? AllLanguages::topOffline : AllLanguages::topNoRivals), font);
}

// Tries three sources in order: the own entry on the world board, the rank returned with the last
// post, and an estimate from the rivals board. Returns 0 when none of them gives a rank.
int PageAchievement::OwnWorldRank() const {
  const ScoreService& service = ScoreService::Get();
  const std::string& code = service.friendCode();
  if (!code.empty())
    for (const ScoreEntry& e : service.board(BoardKind::World).entries)
      if (e.friendCode == code) return e.rank;
  const ScoreService::PostResult& post = service.lastPost();
  if (post.ok && post.worldRank > 0) return post.worldRank;
  // Below the world's top: one place after the nearest player above the best run.
  const ScoreBoard& above = service.board(BoardKind::Rivals);
  // The estimate takes the last rivals entry as the nearest player above: if that one is ranked
  // 120, the result is 121. It needs a friend code and a best run above 0, so a player who has not
  // run yet gets no rank.
  if (!code.empty() && Modules::bestRun > 0 && above.state == BoardState::Ready && !above.entries.empty())
    return above.entries.back().rank + 1;
  return 0;
}

// Shows or hides the card and closes the gap by moving the parts below it. The parts are shifted
// relative to where they stand, so resultShown has to match their present position.
void PageAchievement::ShowResultCard(bool shown) {
  if (panelResult) panelResult->SetActive(shown);
  // Leaves when nothing changes; a second shift in the same direction would push the parts further
  // each time the page opens.
  if (shown == resultShown) return;
  resultShown = shown;
  const float up = shown ? -resultSpace : resultSpace;
  for (const zv::Ref<zv::GameObject>& part : belowResult) {
    auto* rect = part ? part->GetComponent<zv::RectTransform>() : nullptr;
    if (!rect) continue;
    // Equal anchors mean a fixed height, so moving the part is enough.
    if (rect->anchorMin.y == rect->anchorMax.y) {
      rect->anchoredPosition.y += up;
    } else {  // stretched: its top edge moves, its bottom stays
      // With a centred pivot and up = -200, the centre drops by 100 and the height shrinks by 200:
      // the top edge falls by 200 and the bottom edge stays.
      rect->anchoredPosition.y += up / 2;
      rect->sizeDelta.y += up;
    }
  }
}

// The own line's name: the one chosen, "You" without one, or the name being typed.
void PageAchievement::ShowOwnName() {
  const std::string font = ui::FontA();
  // While typing, an empty entry shows the prompt with a "_" as cursor; otherwise the entry
  // supplies its own display text.
  if (nameEntry.active()) {
    ui::SetText(fbName, nameEntry.text().empty() ? ui::Lang(AllLanguages::topTypeName) + "_" : nameEntry.Shown(), font);
    return;
  }
  ui::SetText(fbName, Modules::playerName.empty() ? ui::Lang(AllLanguages::topYou) : Modules::playerName, font);
}

// One button with two roles: the first press opens the entry with the present name in it, a press
// while typing finishes it just as Enter does.
void PageAchievement::ButtonEditName() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (nameEntry.active()) {
    FinishName();
    return;
  }
  if (typingFriendCode) {  // one line is typed at a time
    typingFriendCode = false;
    typedCode.clear();
    ShowFriendCode();
  }
  // The limit is set before Start, so it is in place when the entry opens.
  nameEntry.maxCharacters = player_name::kMaxCharacters;
  nameEntry.Start(Modules::playerName);
  ShowOwnName();
}

// Called from Update while the name entry is active. The back key is looked at first and drops the
// entry, leaving playerName as it was.
void PageAchievement::TakeNameTyping() {
  if (TakeBackKey()) {
    nameEntry.Cancel();
    ShowOwnName();
    return;
  }
  if (nameEntry.Take() == zv::TextEntry::Result::Submitted) {
    FinishName();
    return;
  }
  if (nameEntry.changed()) ShowOwnName();
}

// Keeps the typed name when it is one and tells the score service, whose boards
// then show it; anything else is refused with a note and typing goes on.
void PageAchievement::FinishName() {
  const std::string typed = player_name::Tidy(nameEntry.text());
  nameEntry.Cancel();
  // An empty name is accepted and clears playerName, after which the line shows the "You" text
  // again.
  if (!typed.empty() && !player_name::IsValid(typed)) {
    ShowNotice(ui::Lang(AllLanguages::topBadName));
    nameEntry.Start(nameEntry.text());
    ShowOwnName();
    return;
  }
  // An unchanged name is neither saved nor sent.
  if (typed != Modules::playerName) {
    Modules::playerName = typed;
    Modules::SavePlayerName();
    zv::Ref<PageAchievement> self(this);
    ScoreService::Get().EnsurePlayer(LoadListEnemy::CurrentPlayer(), [self](bool sent) {
      // The boards are fetched only after the service has reported the player as sent, so that
      // they can carry the new name. If sending fails, the name still stays saved on this side.
      if (sent && self)
        ScoreService::Get().RefreshBoards(SaveLoadData::LoadData("CodeCountry", true),
                                          zv::mathf::RoundToInt(Modules::bestRun));
    });
  }
  ShowOwnName();
}

// Draws the friend code line in one of three forms: the code being typed, a note, or the player's
// own code. A note takes the place of the code.
void PageAchievement::ShowFriendCode(const std::string& note) {
  if (friendCodeLine) friendCodeLine->SetActive(ScoreService::Get().online());
  const std::string font = ui::FontA();
  if (typingFriendCode) {
    // The isolate keeps the code and its cursor reading left to right inside a right-to-left
    // sentence.
    ui::SetText(textFriendCode,
                ui::Lang(AllLanguages::topTypeFriendCode) + " " + zv::LeftToRightIsolate(typedCode + "_"), font);
    return;
  }
  const std::string& code = ScoreService::Get().friendCode();
  // Recorded even when a note is shown instead of the code. The poll compares against this value,
  // so it finds no difference and does not wipe the note a second later.
  shownCode = code;  // a note stays up until the player acts again
  std::string text = code.empty() ? std::string() : ui::Lang(AllLanguages::topFriendCode) + " " + code;
  if (!note.empty()) text = note;
  ui::SetText(textFriendCode, text, font);
}

// The first press opens typing, the next one submits. Enter in TakeTyping comes here as well.
// Submitting with nothing typed simply closes the line.
void PageAchievement::ButtonAddFriend() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!typingFriendCode) {
    if (nameEntry.active()) {  // one line is typed at a time
      nameEntry.Cancel();
      ShowOwnName();
    }
    typingFriendCode = true;
    typedCode.clear();
    ShowFriendCode();
    return;
  }
  // Cleared before the ShowFriendCode calls below, which would otherwise keep drawing the typing
  // line.
  typingFriendCode = false;
  std::string reason;
  if (ScoreService::Get().AddFriendCode(typedCode, reason)) {
    ShowFriendCode();
    ScoreService::Get().RefreshBoards(SaveLoadData::LoadData("CodeCountry", true),
                                      zv::mathf::RoundToInt(Modules::bestRun));
  } else if (!typedCode.empty()) {
    ShowFriendCode(ui::Lang(AllLanguages::topBadFriendCode) + " " + typedCode);
  } else {
    ShowFriendCode();
  }
  // Emptied last, because the message about a bad code quotes it.
  typedCode.clear();
}

// Typing a friend's code: letters and digits of the code's alphabet (upper-cased),
// Backspace, Enter to add, the back key to give up.
void PageAchievement::TakeTyping() {
  bool changed = false;
  for (char c : zv::Input::textTyped()) {
    // The casts to unsigned char are required: toupper and isalnum are undefined for negative char
    // values, which bytes outside ASCII can be.
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // At most eight characters are kept; further ones are dropped silently.
    if (typedCode.size() < 8 && std::isalnum(static_cast<unsigned char>(up))) {
      typedCode.push_back(up);
      changed = true;
    }
  }
  if (zv::Input::GetKeyDown(zv::Key::Backspace) && !typedCode.empty()) {
    typedCode.pop_back();
    changed = true;
  }
  // Tested after the typed text is taken in, so a character that arrives in the same frame as
  // Enter is still part of the code.
  if (zv::Input::GetKeyDown(zv::Key::Return)) {
    ButtonAddFriend();
    return;
  }
  if (TakeBackKey()) {
    typingFriendCode = false;
    typedCode.clear();
    ShowFriendCode();
    return;
  }
  if (changed) ShowFriendCode();
}

// The video ends at some later time, so the reward comes through a callback that does nothing when
// the page no longer exists.
void PageAchievement::DoubleCoins() {
  Modules::itemBonusViewAds = "DoubleCoins";
  zv::Ref<PageAchievement> self(this);
  AdsLink::Get().RequestRewardBasedVideo(true, [self](bool watched) {
    if (self) self->CallReward(watched);
  });
}

// Pays the coins of the run a second time. With coinPlayer 150 and a total of 1000, the total
// becomes 1150 and the run's counter climbs to 300. Nothing is paid if the video was not watched
// to its reward or the page is not active.
void PageAchievement::CallReward(bool obj) {
  if (!obj || !Modules::containAchievement || !Modules::containAchievement->activeInHierarchy()) return;
  // The offer pays once: a late second reward after it was taken pays nothing.
  if (ui::HasButton(doubleCoin) && !ui::Interactable(doubleCoin)) return;
  Modules::totalCoin += Modules::coinPlayer;
  Modules::SaveCoin();
  ui::SetText(textCoin, std::to_string(Modules::totalCoin));
  if (textHighCoin) textHighCoin->StartEffect(2.0f * static_cast<float>(Modules::coinPlayer));
  SetDoubleCoinLook(colorBlinkCoinA, colorBlinkTextA);
  // Switching the button off is also what marks the offer as taken for the test at the top.
  ui::SetInteractable(doubleCoin, false);
  // The blinking schedules itself, so it has to be cancelled or it would change the resting
  // colours just set.
  CancelInvoke("BlinkDoubleCoin");
}

// Flips between the two looks by reading the image's present colour, then schedules itself again
// after half a second, so a full cycle takes one second. Any colour other than colorBlinkCoinA
// leads back to the A look.
void PageAchievement::BlinkDoubleCoin() {
  if (ui::ImageColor(doubleCoinImage) == colorBlinkCoinA)
    SetDoubleCoinLook(colorBlinkCoinB, colorBlinkTextB);
  else
    SetDoubleCoinLook(colorBlinkCoinA, colorBlinkTextA);
  Invoke("BlinkDoubleCoin", 0.5f);
}

// Opens one tab and closes the others. Lists are matched by address, so the argument has to be the
// member itself; a copy of the Ref would match none and hide all four.
void PageAchievement::ShowOnly(const zv::Ref<zv::GameObject>& list) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const std::pair<const zv::Ref<zv::GameObject>*, const zv::Ref<ButtonStatus>*> tabs[] = {
      {&parentListFriend, &lookTopFriend},
      {&parentListCountry, &lookTopCountry},
      {&parentListWorld, &lookTopWorld},
      {&parentListMultiplayer, &lookTopMultiplayer}};
  for (const auto& [l, look] : tabs) {
    if (*l) (*l)->SetActive(l == &list);
    if (ButtonStatus* status = look->get()) status->ShowLook(l == &list);
  }
  // Requests the scroll again for each board that has an own line, since the player may have moved
  // a list or it may have been hidden when the first scroll ran.
  for (BoardView* v : {&boardFriend, &boardCountry, &boardWorld, &boardMultiplayer})
    if (v->ownLine >= 0) v->revealIn = 2;
}

void PageAchievement::ButtonTopFacebookClick() { ShowOnly(parentListFriend); }
void PageAchievement::ButtonTopCountryClick() { ShowOnly(parentListCountry); }
void PageAchievement::ButtonTopWorldClick() { ShowOnly(parentListWorld); }
void PageAchievement::ButtonTopMultiplayerClick() { ShowOnly(parentListMultiplayer); }
void PageAchievement::ButtonLoginFacebook() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

void PageAchievement::ButtonPlayClick() {
  Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  ReturnToMainPage(Modules::containAchievement.get(), BackTo::play);
}

// Update calls this for the back key too, so that key makes the same sound and takes the same way
// out as the button.
void PageAchievement::ButtonGoHomeClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ReturnToMainPage(Modules::containAchievement.get(), BackTo::menu);
}

void PageAchievement::ButtonShopClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ui::SwitchPage(Modules::containShopItem.get(), Modules::containAchievement.get());
}
