// The expansion of a source group into evenly spaced rows. Row k has the
// time start + k x interval; a requested series has status 1 in a row when
// a record of it lies in (time - interval, time], with the value of the last
// such record (and, when asked, that record's time); otherwise status 0 and
// its slot keeps the value it had.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "logdata/log_source.h"

namespace sm {

class Expansion {
 public:
  struct SourcePart {
    LogSource* source;
    size_t first_index;  // of its first series in the group
    LogMillis offset;    // added to source times to give delivered times
  };

  // The requested series are those whose status byte is 0 when the first
  // row is asked for (callers may mark them after starting the expansion).
  // `record_times`, when not empty, gets the delivered time of each row's
  // record beside its value (as a day count).
  Expansion(std::vector<SourcePart> parts, LogMillis start, LogMillis interval, std::span<double> values,
            std::span<uint8_t> status, std::span<double> record_times = {});
  ~Expansion();

  // The next row's time, its values and status written to the arrays.
  LogMillis NextRow();

  // The last record of the series in `slot` before the first row's interval
  // (at or before start - interval), looked for back to `earliest`; in
  // delivered time.
  std::optional<Sample> RecordBefore(size_t slot, LogMillis earliest) const;

 private:
  struct Requested {
    size_t slot;
    SampleBuffer buffer;
    size_t cursor = 0;
  };
  struct PartState {
    SourcePart part;
    std::vector<Requested> requested;
    std::unique_ptr<SourceFeed> feed;
  };
  void Begin();

  std::vector<PartState> parts_;
  LogMillis start_, interval_;
  std::span<double> values_;
  std::span<uint8_t> status_;
  std::span<double> record_times_;
  int64_t row_ = 0;
  bool begun_ = false;
};

}  // namespace sm
