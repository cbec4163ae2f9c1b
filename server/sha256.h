// SHA-256 (FIPS 180-4), small and self-contained: the service stores only the
// hash of each player's token, so a leaked database holds no usable secret.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace scores {

std::array<std::uint8_t, 32> Sha256(std::string_view data);
// The digest as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view data);

}  // namespace scores
