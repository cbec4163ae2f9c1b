// Standard base64 (RFC 4648, with padding): how a run record travels in a post's JSON.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scores {

std::string EncodeBase64(std::string_view bytes);
// Nothing for text that is not whole, padded base64 of the standard alphabet.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace scores
