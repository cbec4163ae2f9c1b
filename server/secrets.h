// Random identifiers from the operating system: player ids, tokens and friend codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace scores {

// The friend-code alphabet: no 0/O, 1/I, so a code read aloud or off a screen is not mistaken.
inline constexpr char kFriendCodeAlphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
inline constexpr std::size_t kFriendCodeLength = 8;
inline constexpr std::size_t kTokenHexLength = 64;

std::string Hex(const std::uint8_t* bytes, std::size_t size);
// Fills `out` from getrandom(); throws std::runtime_error when the system has no randomness to give.
void RandomBytes(std::uint8_t* out, std::size_t size);

std::string NewPlayerId();    // 16 hex digits
std::string NewToken();       // 64 hex digits (256 random bits)
std::string NewFriendCode();  // 8 characters of kFriendCodeAlphabet

}  // namespace scores
