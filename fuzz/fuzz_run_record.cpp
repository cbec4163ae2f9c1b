// The run record's reader: any bytes are refused with a reason or read into a
// record whose stream walks to its end; a record read back encodes and reads
// again to the same thing.
#include "fuzz_support.h"
#include "state/run_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunRecord record;
  std::string error;
  if (!DecodeRunRecord(data, size, record, error)) {
    fuzz::Check(!error.empty());
    return 0;
  }
  size_t frames = 0;
  StreamReader in(record.stream.data(), record.stream.size());
  StreamItem item;
  while (in.Next(item)) {
    if (item.token <= record_token::kFrameExact) {
      fuzz::Check(item.length >= 0.0001 && item.length <= 1.0);
      ++frames;
    }
    if (item.token == record_token::kClickInFrame || item.token == record_token::kClickBetween)
      fuzz::Check(item.textSize > 0 && item.textSize <= RunRecord::kMaxText);
  }
  fuzz::Check(in.error().empty() && in.offset() == record.stream.size());
  const std::vector<uint8_t> again = EncodeRunRecord(record);
  RunRecord back;
  fuzz::Check(DecodeRunRecord(again.data(), again.size(), back, error));
  fuzz::Check(back.stream == record.stream && back.profile.size() == record.profile.size() &&
              back.content == record.content && back.runDraws == record.runDraws);
  (void)frames;
  return 0;
}
