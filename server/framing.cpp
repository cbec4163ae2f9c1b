// Request framing (RFC 9112, section 6): a body is framed by chunks when the request
// says "Transfer-Encoding: chunked", by Content-Length otherwise, and is empty with
// neither. A request that frames its body two ways, or in a way this service does
// not read, is refused rather than guessed at.
#include "framing.h"

#include <cctype>
#include <charconv>

namespace scores {
namespace {

// Decides from the bytes received so far whether a request is complete, needs more or must be
// refused. FrameRequest finds the end of the head, picks the body limit, reads the headers that
// matter for framing, then measures the body by length or hands it to FrameChunks. Nothing is kept
// between calls, so a call with more bytes starts again from the first one. The result is carried
// in one Framing value, which Refuse turns into an error answer.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMaxChunkLine = 256;  // hex size and any chunk extensions

// Compares without regard to case. The casts matter because tolower is undefined for negative char
// values.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Works on a copy of f and keeps what was already gathered, such as headWhole and an origin read
// before the refusal.
Framing Refuse(Framing f, int status, std::string reason) {
  f.kind = Framing::refused;
  f.status = status;
  f.reason = std::move(reason);
  return f;
}

// The chunked body from `at` on: its end, or why it is refused.
Framing FrameChunks(std::string_view bytes, std::size_t at, const FrameLimits& limits, Framing f) {
  const std::size_t bodyStart = at;
  std::size_t data = 0;
  for (;;) {
    std::size_t end = bytes.find(kLineEnd, at);
    if (end == std::string_view::npos) {
      // Without this bound a size line that never ends would be waited for indefinitely.
      if (bytes.size() - at > kMaxChunkLine) return Refuse(f, 400, "a chunk size line is too long");
      return f;
    }
    std::string_view line = bytes.substr(at, end - at);
    if (line.size() > kMaxChunkLine) return Refuse(f, 400, "a chunk size line is too long");
    // Extensions after ';' are dropped: "1a;x=y" leaves "1a", a chunk of 26 bytes. With no ';' the
    // whole line is taken.
    std::string_view hex = line.substr(0, line.find(';'));
    hex = Trim(hex);
    std::size_t size = 0;
    auto [stop, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), size, 16);
    if (ec == std::errc::result_out_of_range) return Refuse(f, 413, "the body is too large");
    // The number must fill the whole field, so "0x1a" is refused: parsing stops at the x.
    if (hex.empty() || ec != std::errc() || stop != hex.data() + hex.size()) return Refuse(f, 400, "a chunk size is not hexadecimal");
    // data never exceeds maxBody, so the subtraction cannot wrap, and comparing this way avoids
    // overflowing data + size. It also keeps the position sums below small.
    if (size > limits.maxBody - data) return Refuse(f, 413, "the body is too large");
    data += size;
    at = end + kLineEnd.size();
    // Framing that outweighs its data (many tiny chunks) is held to the same bound.
    if (at - bodyStart > 2 * limits.maxBody + kMaxChunkLine) return Refuse(f, 413, "the body is too large");
    // The zero chunk has no data and no CRLF of its own after it, so it must leave before the
    // checks below.
    if (size == 0) break;
    if (bytes.size() < at + size + kLineEnd.size()) return f;
    if (bytes.substr(at + size, kLineEnd.size()) != kLineEnd) return Refuse(f, 400, "a chunk does not end with CRLF");
    at += size + kLineEnd.size();
  }
  // Trailer lines, if any, up to a blank line.
  for (;;) {
    std::size_t end = bytes.find(kLineEnd, at);
    if (end == std::string_view::npos) {
      if (bytes.size() - bodyStart > 2 * limits.maxBody + limits.maxHead) return Refuse(f, 413, "the body is too large");
      return f;
    }
    bool blank = end == at;
    at = end + kLineEnd.size();
    if (blank) break;
  }
  f.kind = Framing::complete;
  // Counts from the start of the request, head included. The body "4\r\nabcd\r\n0\r\n\r\n" adds 14
  // bytes to the head.
  f.length = at;
  return f;
}

}  // namespace

Framing FrameRequest(std::string_view bytes, const FrameLimits& limits) {
  Framing f;
  std::size_t headEnd = bytes.find("\r\n\r\n");
  // A head that ends past the limit is treated like one with no end yet; bytes.size() is then over
  // maxHead too, so it gets 431.
  if (headEnd == std::string_view::npos || headEnd + 4 > limits.maxHead) {
    if (bytes.size() > limits.maxHead) return Refuse(f, 431, "the request head is too large");
    return f;
  }
  f.headWhole = true;
  std::size_t bodyAt = headEnd + 4;
  FrameLimits ownLimits = limits;
  // The 16th character must be a space or '?', so a longer path such as /v1/scores/x keeps the
  // ordinary limit. A maxPostBody of 0 turns the exception off.
  if (limits.maxPostBody > 0 && (bytes.substr(0, 16) == "POST /v1/scores " || bytes.substr(0, 16) == "POST /v1/scores?"))
    ownLimits.maxBody = limits.maxPostBody;
  const FrameLimits& bounds = ownLimits;

  bool chunked = false, hasLength = false;
  std::size_t length = 0;
  int encodings = 0;
  std::size_t at = bytes.find(kLineEnd) + kLineEnd.size();  // past the request line
  // headEnd is where the last header line stops, so at lands on headEnd + 2 after it, or straight
  // away when there are no headers.
  while (at < headEnd + kLineEnd.size()) {
    std::size_t end = bytes.find(kLineEnd, at);
    std::string_view line = bytes.substr(at, end - at);
    std::size_t lineAt = at;
    at = end + kLineEnd.size();
    // No line here is empty, since the first empty line is what ends the head, so front() has a
    // character to read.
    if (line.front() == ' ' || line.front() == '\t') return Refuse(f, 400, "folded header lines are not accepted");
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return Refuse(f, 400, "a header line has no colon");
    std::string_view name = line.substr(0, colon), value = Trim(line.substr(colon + 1));
    if (SameName(name, "Content-Length")) {
      std::size_t n = 0;
      auto [stop, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      // from_chars still consumes all the digits of a number too big for size_t, which tells an
      // oversized length (413) from a malformed one (400).
      if (ec == std::errc::result_out_of_range && stop == value.data() + value.size())
        return Refuse(f, 413, "the body is too large");
      // A repeated Content-Length passes only if it gives the same number again.
      if (value.empty() || ec != std::errc() || stop != value.data() + value.size() || (hasLength && n != length))
        return Refuse(f, 400, "Content-Length is not one whole number");
      hasLength = true;
      length = n;
    } else if (SameName(name, "Transfer-Encoding")) {
      ++encodings;
      // The whole value must match, so a list such as "gzip, chunked" gets 501.
      chunked = SameName(value, "chunked");
      if (!chunked) return Refuse(f, 501, "only the chunked transfer coding is understood");
    } else if (SameName(name, "Origin")) {
      f.origin = std::string(value);
    } else if (SameName(name, "Expect") && SameName(value, "100-continue")) {
      f.expectsContinue = true;
      // Marks the whole Expect line, its CRLF included, as an offset and length within bytes.
      f.expectAt = lineAt;
      f.expectLength = at - lineAt;
    }
  }
  if (encodings > 1) return Refuse(f, 400, "Transfer-Encoding is given more than once");
  if (chunked && hasLength) return Refuse(f, 400, "a body framed both by Content-Length and by chunks");
  if (chunked) {
    f = FrameChunks(bytes, bodyAt, bounds, f);
  } else if (length > bounds.maxBody) {
    return Refuse(f, 413, "the body is too large");
  } else if (bytes.size() >= bodyAt + length) {
    f.kind = Framing::complete;
    // Bytes past this length are not part of this request.
    f.length = bodyAt + length;
  }
  // With the body complete or its chunks refused, there is nothing left to ask the client to send.
  if (f.kind != Framing::incomplete) f.expectsContinue = false;
  return f;
}

}  // namespace scores
