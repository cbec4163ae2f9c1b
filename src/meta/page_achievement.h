// PageAchievement: the results and rankings page. After a run it shows the run's
// score and coins with the double-coins offer and the player's character
// (exhausted); from the menu that card is left out and the page opens on the
// player's own line: the name (set here, typed on the keyboard, and sent to the
// score service), the world rank and the best run. Four board tabs
// filled from the score service (friends, the country's top, the world's top,
// and the players just above the best), each saying plainly when the service
// cannot be reached; the friends tab shows the player's friend code and takes a
// friend's code typed on the keyboard. Play, home and shop buttons.
#pragma once
#include <string>
#include <vector>

#include "widgets/ui_access.h"
#include "platform/object/component.h"
#include "platform/ui/scroll.h"
#include "platform/ui/text_entry.h"

class ButtonStatus;
class EffectUpScore;

class PageAchievement : public zv::ComponentT<PageAchievement> {
 public:
  ui::LabelRef textKey, textCoin;
  zv::Ref<EffectUpScore> textHighScore, textHighCoin;
  ui::LabelRef fbScore;
  ui::LabelRef textBestScore;  // the caption over fbScore
  ui::ImageRef fbAvatar;
  ui::LabelRef fbName, fbIndex;
  ui::ButtonRef doubleCoin;
  ui::ImageRef doubleCoinImage;  // the button's image and its child label blink
  ui::LabelRef doubleCoinLabel;
  zv::Color colorBlinkCoinA{1, 1, 1, 1}, colorBlinkCoinB{0, 1, 0, 1};
  zv::Color colorBlinkTextA{0, 0, 0, 1}, colorBlinkTextB{1, 1, 1, 1};
  // The player's character: exhausted right after a run, else standing idle. The
  // page has no 3D view of its own, so it shows the character's picture (drawn
  // once, see hero_pictures.h).
  ui::ImageRef heroPicture;
  zv::Ref<zv::GameObject> parentListFriend, parentListCountry, parentListWorld, parentListMultiplayer;
  // The tab buttons' looks, in the same order: the tab of the shown list looks chosen.
  zv::Ref<ButtonStatus> lookTopFriend, lookTopCountry, lookTopWorld, lookTopMultiplayer;
  zv::Ref<zv::GameObject> panelFBLogin, panelTopCountry, panelTopWorld, panelTopMultiplayer;
  zv::Ref<zv::GameObject> panelLoadingA, panelLoadingB, panelLoadingC, panelLoadingD;
  ui::LabelRef textPlay, textScore, textDoubleCoin, textNoName, textShop;
  ui::LabelRef textTopFriendA, textTopFriendB, textTopFriendC;
  ui::LabelRef textTopCountryA, textTopCountryB, textTopCountryC;
  ui::LabelRef textTopWorldA, textTopWorldB, textTopWorldC;
  ui::LabelRef textTopMultiplayerA, textTopMultiplayerB, textTopMultiplayerC;
  ui::LabelRef textLoginFB, textNoteBonus;
  ui::LabelRef textLoadingA, textLoadingB, textLoadingC, textLoadingD;

  // One line of a board: background, rank, avatar, name, score.
  struct BoardRow {
    zv::Ref<zv::GameObject> root;
    ui::ImageRef back, avatar;
    ui::LabelRef rank, name, score;
  };
  // A tab's lines (built once by the scene, filled from the board) and the
  // loading indicator that says loading, offline or empty.
  struct BoardView {
    std::vector<BoardRow> rows;
    zv::Ref<zv::GameObject> loading;
    ui::LabelRef status;
    int shownVersion = -1;
    // The list scrolls to the player's own line when it is filled or its tab
    // opens, once the layout has placed the lines (a frame later).
    zv::Ref<zv::ScrollRect> scroll;
    int ownLine = -1;
    int revealIn = 0;  // frames to go
  };
  BoardView boardFriend, boardCountry, boardWorld, boardMultiplayer;
  zv::Color colorRow{0.353f, 0.431f, 0.549f, 1}, colorOwnRow{1, 0.604f, 0.18f, 1};
  zv::Ref<zv::GameObject> friendCodeLine;  // shown while the score service is configured
  ui::LabelRef textFriendCode;           // "your code" and the code, or the code being typed
  ui::LabelRef textAddFriend;            // the add button's caption
  bool typingFriendCode = false;
  std::string typedCode;
  // The player's name, typed on the own line; the button's caption.
  zv::TextEntry nameEntry;
  ui::LabelRef textEditName;
  // The run's card, left out when the page is opened from a menu; the parts below
  // it move up by resultSpace then (the lists grow by as much).
  zv::Ref<zv::GameObject> panelResult;
  std::vector<zv::Ref<zv::GameObject>> belowResult;
  float resultSpace = 230;
  bool resultShown = true;
  // What the once-a-second refresh last wrote, so an unchanged page costs nothing.
  std::string shownRank = "?";  // the own line's rank, or that its run is being checked
  std::string shownCode = "?";

  PageAchievement();
  void Update() override;
  void OnDisable() override;

  void CallStart();
  void DoubleCoins();
  void CallReward(bool obj);
  void BlinkDoubleCoin();
  void ButtonTopFacebookClick();
  void ButtonTopCountryClick();
  void ButtonTopWorldClick();
  void ButtonTopMultiplayerClick();
  void ButtonLoginFacebook();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonShopClick();
  void ChangeAllLanguage();
  // Starts typing a friend's code; pressed again (or Enter), adds the typed code.
  void ButtonAddFriend();
  // Starts typing the player's name; pressed again (or Enter), keeps the typed
  // name when it is one (an empty one leaves the player without a name).
  void ButtonEditName();
  // The player's world rank as the boards know it (0: not known).
  int OwnWorldRank() const;

  // Score-service entry points: the post itself is LoadListEnemy's at the end of
  // a run; PostScoreWorld asks for fresh boards and GetBoardScoreFacebook (every
  // second) shows whichever board has changed.
  void PostScoreFacebook() {}
  void GetScoreFacebook() {}
  void GetBoardScoreFacebook();
  void PostScoreWorld();

 private:
  void ShowOnly(const zv::Ref<zv::GameObject>& list);
  void ShowBoard(BoardView& view, int kind, bool force);
  void ShowFriendCode(const std::string& note = "");
  void TakeTyping();
  void TakeNameTyping();
  void FinishName();
  void ShowOwnName();
  void ShowResultCard(bool shown);
  void SetDoubleCoinLook(zv::Color image, zv::Color text);
};
