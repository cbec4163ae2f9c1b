// Where one HTTP/1.1 request ends in the bytes a connection has sent so far, found
// before any of it is handled: the head up to its blank line, then a body framed by
// Content-Length or by chunks. Sizes are checked as the bytes arrive, so a body over
// the limit is refused on its first bytes, however it is framed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scores {

struct FrameLimits {
  std::size_t maxHead = 8192;  // request line and headers
  std::size_t maxBody = 4096;  // the body's data, without chunk framing
  // A score post (POST /v1/scores) carries a run record: its own, larger bound (0: maxBody).
  std::size_t maxPostBody = 0;
};

struct Framing {
  enum Kind { incomplete, complete, refused };
  Kind kind = incomplete;
  std::size_t length = 0;    // complete: bytes of the whole request, head and body
  int status = 0;            // refused: the answer's status
  std::string reason;        // refused: its short text
  std::string origin;        // the Origin header, once the head is whole ("" when none)
  bool headWhole = false;
  // "Expect: 100-continue" with the body still to come: where that header line lies.
  bool expectsContinue = false;
  std::size_t expectAt = 0, expectLength = 0;
};

Framing FrameRequest(std::string_view bytes, const FrameLimits& limits);

}  // namespace scores
