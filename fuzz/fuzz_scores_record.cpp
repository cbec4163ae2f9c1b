// The score service's run record reader, fed raw bytes as a post's record would
// bring them: it refuses or reads, within its bounds, never past the input; and
// base64 carries any bytes there and back unchanged.
#include "base64.h"
#include "fuzz_support.h"
#include "profile_bounds.h"
#include "run_record_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = fuzz::Text(data, size);
  std::optional<std::string> back = scores::DecodeBase64(scores::EncodeBase64(bytes));
  fuzz::Check(back && *back == bytes);
  scores::DecodeBase64(bytes);  // any text: decoded or refused, nothing else

  scores::RecordedRun run;
  std::string error;
  if (!scores::ReadRunRecord(bytes, run, error)) {
    fuzz::Check(!error.empty());
    return 0;
  }
  fuzz::Check(bytes.size() <= scores::kMaxRecordBytes);
  fuzz::Check(run.profile.size() <= 2000);
  scores::OutOfBoundsValue(run);
  return 0;
}
