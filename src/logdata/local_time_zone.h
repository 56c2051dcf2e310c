// Local times of a named time zone (an IANA name such as "Europe/Berlin",
// from the system's zone data) taken to UTC: a time the change to summer
// time skips is refused; one in the hour a change back repeats has two
// readings, between which the file's lines decide (see repeated_hour.h).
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

  // The UTC readings of a local time as written, read on `line`: one, or
  // two in a repeated hour (`change` then names the change back, UTC
  // seconds). Throws CsvError naming the line for a time the zone skips.
  struct Readings {
    LogMillis first = 0, second = 0;
    bool repeated = false;
    int64_t change = 0;
  };
  Readings ToUtc(LogMillis local, size_t line) const;

 private:
  struct Zone;
  std::string name_;
  std::shared_ptr<const Zone> zone_;
};

// The computer's zone: TZ, else the zone /etc/localtime links to, else
// /etc/timezone's; "UTC" when none tells.
std::string ComputerTimeZoneName();

// The zone names of the system's zone data, sorted; empty when its list
// cannot be read.
std::vector<std::string> TimeZoneNames();

}  // namespace sm
