// Date-time fields of CSV files: a date in one of four forms, optionally
// followed (after a "T" or blanks) by a time of day hh:mm[:ss[.fff]] and a
// UTC offset ("Z", "+hh:mm", "-hh:mm", "+hhmm", "+hh"); and time-of-day
// fields of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logdata/log_time.h"

namespace sm {

// Bit values, so a column can hold the set of forms all its values fit.
enum CsvDateForm : unsigned {
  kIsoDate = 1,         // yyyy-mm-dd
  kDottedDayFirst = 2,  // dd.mm.yyyy
  kSlashDayFirst = 4,   // dd/mm/yyyy
  kSlashMonthFirst = 8  // mm/dd/yyyy
};
constexpr unsigned kAnyDateForm = kIsoDate | kDottedDayFirst | kSlashDayFirst | kSlashMonthFirst;

// "yyyy-mm-dd", "dd.mm.yyyy", "dd/mm/yyyy", "mm/dd/yyyy" and back; the
// single-bit forms only.
std::string DateFormName(unsigned form);
std::optional<unsigned> DateFormFromName(std::string_view name);

struct CsvDateTime {
  LogMillis time = 0;       // as written, or UTC when an offset was given
  bool has_time = false;    // a time of day followed the date
  bool has_offset = false;  // ... and a UTC offset, already applied
};

// One field in one form (a single bit).
std::optional<CsvDateTime> ParseCsvDateTime(std::string_view text, unsigned form);

// The forms (bits) a field reads in.
unsigned DateFormsOf(std::string_view text);

// A time of day "h:mm", "hh:mm:ss" or "hh:mm:ss.fff" as milliseconds.
std::optional<LogMillis> ParseCsvTimeOfDay(std::string_view text);

}  // namespace sm
