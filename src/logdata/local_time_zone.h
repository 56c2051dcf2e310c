// Local times of a named time zone (an IANA name such as "Europe/Berlin",
// from the system's zone data) taken to UTC, a file's lines in order: in
// the hour a change back from summer time repeats, a time means its first
// occurrence until a time comes that is not after the one before it, which
// begins the second; a time the change to summer time skips is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logdata/log_time.h"

namespace sm {

class LocalTimeZone {
 public:
  // Throws std::runtime_error for a name the system's zone data lacks.
  explicit LocalTimeZone(const std::string& name);

  const std::string& name() const { return name_; }

  // The UTC time of a local time as written, read on `line` (each line's
  // time in file order: the repeated hour is told by a time going back).
  // Throws CsvError naming the line for a time the zone skips.
  LogMillis ToUtc(LogMillis local, size_t line);

 private:
  struct Zone;
  std::string name_;
  std::shared_ptr<const Zone> zone_;  // shared by copies, which keep their own state
  // The repeated hour last met: its change (UTC seconds), the local time
  // last read in it, and whether its second occurrence has begun.
  std::optional<int64_t> repeat_change_;
  LogMillis repeat_last_ = 0;
  bool second_ = false;
};

// The computer's zone: TZ, else the zone /etc/localtime links to, else
// /etc/timezone's; "UTC" when none tells.
std::string ComputerTimeZoneName();

// The zone names of the system's zone data, sorted; empty when its list
// cannot be read.
std::vector<std::string> TimeZoneNames();

}  // namespace sm
