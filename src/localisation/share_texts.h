// The messages a player sends to friends, built from the language table: the
// best score in a sentence, the invitation with the game's description, and the
// store link on a line of its own after either.
#pragma once
#include <string>

namespace share_texts {

// menuInforStart, the score and menuInforEnd of `language`, spaced the way the
// language spaces a number: Japanese and Chinese write none around it, Korean
// joins the counter after it ("1234점"), the others put a space on each side.
std::string ScoreSentence(int language, long long score);
// menuMessageInvite followed by menuInforDetail.
std::string Invitation(int language);
// Two sentences as one text: a space between them, none after a full-width mark
// ("！", "。"), which carries its own space.
std::string JoinSentences(const std::string& first, const std::string& second);
// The text, a line break and the link; only the text when there is no link.
std::string WithLink(const std::string& text, const std::string& link);

}  // namespace share_texts
