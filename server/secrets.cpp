// Random identifiers: getrandom() blocks only until the kernel's pool is first
// seeded at boot, then never; a short read (signal) is simply continued.
#include "secrets.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace scores {

std::string Hex(const std::uint8_t* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(size * 2, '0');
  for (std::size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  return out;
}

void RandomBytes(std::uint8_t* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = getrandom(out + done, size - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("no randomness from the operating system");
    }
    done += static_cast<std::size_t>(got);
  }
}

std::string NewPlayerId() {
  std::uint8_t bytes[8];
  RandomBytes(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

std::string NewToken() {
  std::uint8_t bytes[kTokenHexLength / 2];
  RandomBytes(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

std::string NewFriendCode() {
  // 32 letters: the low five bits of a random byte pick one without bias.
  static_assert(sizeof kFriendCodeAlphabet - 1 == 32);
  std::uint8_t bytes[kFriendCodeLength];
  RandomBytes(bytes, sizeof bytes);
  std::string code(kFriendCodeLength, '2');
  for (std::size_t i = 0; i < kFriendCodeLength; ++i) code[i] = kFriendCodeAlphabet[bytes[i] & 31];
  return code;
}

}  // namespace scores
