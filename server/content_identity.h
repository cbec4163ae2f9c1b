// The identity of the game content a record was played on, worked out here from
// the content folder the service is given (--content), the same way the game
// does: FNV-1a 64 over every *.json under it except the deployment's own
// config.json, in path order, each as its relative path, a zero byte and its bytes.
#pragma once

#include <cstdint>
#include <string>

namespace scores {

// Throws std::runtime_error when the folder cannot be read or holds no content.
std::uint64_t ContentFolderIdentity(const std::string& folder);

}  // namespace scores
