/*
 * Parses date-time text one form at a time. Each helper takes the string_view by reference and
 * consumes what it reads, so ParseCsvDateTime chains the date, separator, time and offset parts
 * and requires nothing to be left. Forms are single bits: DateFormsOf tries each of the four and
 * ORs in those that parse. DateFormName and DateFormFromName map a bit to its pattern text and
 * back by walking the same bits. Times are LogMillis, and a parsed offset is subtracted to give
 * UTC.
 */
#include "logdata/csv_date_time.h"

#include "core/datetime.h"

namespace sm {
namespace {

// Reads 1..max_digits digits (exactly `max_digits` when `exact`).
bool Digits(std::string_view& s, size_t max_digits, bool exact, int& value) {
  // Reads until a non-digit or max_digits. The view advances only on success, so a failing call
  // leaves s unchanged: with max 2, "7/" reads 7 and leaves "/".
  size_t n = 0;
  value = 0;
  while (n < s.size() && n < max_digits && s[n] >= '0' && s[n] <= '9') value = value * 10 + (s[n++] - '0');
  if (n == 0 || (exact && n != max_digits)) return false;
  s.remove_prefix(n);
  return true;
}

bool Take(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

// "d.m.yyyy", "d/m/yyyy" or "m/d/yyyy": day and month of one or two digits.
bool NumericDate(std::string_view& s, char separator, bool day_first, int& year, int& month, int& day) {
  // The references bind the first number to the day or the month, so one routine serves both
  // orders: "03/04/" gives day 3 with day_first and month 3 without.
  int& first = day_first ? day : month;
  int& second = day_first ? month : day;
  return Digits(s, 2, false, first) && Take(s, separator) && Digits(s, 2, false, second) && Take(s, separator) &&
         Digits(s, 4, true, year);
}

std::optional<LogMillis> DatePart(std::string_view& s, unsigned form) {
  int year = 0, month = 0, day = 0;
  bool ok = false;
  switch (form) {
    case kIsoDate:
      ok = Digits(s, 4, true, year) && Take(s, '-') && Digits(s, 2, true, month) && Take(s, '-') &&
           Digits(s, 2, true, day);
      break;
    case kDottedDayFirst: ok = NumericDate(s, '.', true, year, month, day); break;
    case kSlashDayFirst: ok = NumericDate(s, '/', true, year, month, day); break;
    case kSlashMonthFirst: ok = NumericDate(s, '/', false, year, month, day); break;
    // A value that is not one of the four single bits, kAnyDateForm among them, parses nothing.
    default: return std::nullopt;
  }
  // The year must be at least 1 and the day must exist per IsValidDate. Text after the year stays
  // in s for the caller.
  if (!ok || year < 1 || !IsValidDate(year, month, day)) return std::nullopt;
  return ToLogMillis(EncodeDate(year, month, day));
}

std::optional<LogMillis> TimePart(std::string_view& s) {
  int hour = 0, minute = 0, second = 0, millis = 0;
  // The hour takes one or two digits, and the minutes exactly two; seconds and a fraction are
  // optional.
  if (!Digits(s, 2, false, hour) || !Take(s, ':') || !Digits(s, 2, true, minute)) return std::nullopt;
  if (Take(s, ':')) {
    if (!Digits(s, 2, true, second)) return std::nullopt;
    if (Take(s, '.') || Take(s, ',')) {
      int scale = 100;
      size_t n = 0;
      // Fraction digits weigh 100, 10 and 1 ms. From the fourth digit on, scale is 0, so extra
      // digits are consumed but add nothing: ".5" gives 500, ".1234" gives 123.
      for (; n < s.size() && s[n] >= '0' && s[n] <= '9'; ++n, scale /= 10) millis += (s[n] - '0') * scale;
      if (n == 0) return std::nullopt;
      s.remove_prefix(n);
    }
  }
  // Ranges are checked only after reading, so "24:00" or "12:60" fail here.
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return ((hour * 60 + minute) * 60 + second) * LogMillis{1000} + millis;
}

// "Z", "+hh:mm", "+hhmm" or "+hh" (or "-"): the local time minus UTC.
std::optional<LogMillis> OffsetPart(std::string_view& s) {
  if (Take(s, 'Z')) return 0;
  // Anything other than Z, + or - leaves sign 0 and fails below.
  int sign = Take(s, '+') ? 1 : Take(s, '-') ? -1 : 0;
  int hours = 0, minutes = 0;
  if (sign == 0 || !Digits(s, 2, true, hours)) return std::nullopt;
  // The colon is optional. Any text left after the hours must start with exactly two minute
  // digits: "+05", "+0530" and "+05:30" pass, while "+05:3" fails.
  Take(s, ':');
  if (!s.empty() && !Digits(s, 2, true, minutes)) return std::nullopt;
  if (hours > 23 || minutes > 59) return std::nullopt;
  // "-03:30" gives -(3*60+30)*60000 = -12600000; subtracting it later adds three and a half hours
  // to reach UTC.
  return sign * (hours * 60 + minutes) * LogMillis{60000};
}

}  // namespace

std::string DateFormName(unsigned form) {
  switch (form) {
    case kIsoDate: return "yyyy-mm-dd";
    case kDottedDayFirst: return "dd.mm.yyyy";
    case kSlashDayFirst: return "dd/mm/yyyy";
    case kSlashMonthFirst: return "mm/dd/yyyy";
    default: return "";
  }
}

std::optional<unsigned> DateFormFromName(std::string_view name) {
  // Walks the bits 1, 2, 4 and 8 by shifting; a name matching none of their patterns gives
  // nullopt.
  for (unsigned form = kIsoDate; form <= kSlashMonthFirst; form <<= 1)
    if (DateFormName(form) == name) return form;
  return std::nullopt;
}

std::optional<CsvDateTime> ParseCsvDateTime(std::string_view text, unsigned form) {
  std::optional<LogMillis> date = DatePart(text, form);
  if (!date) return std::nullopt;
  CsvDateTime result{*date, false, false};
  if (text.empty()) return result;
  // Between the date and the time comes either one 'T' or one or more blanks; any other character
  // fails the whole field.
  if (!Take(text, 'T')) {
    if (text.front() != ' ') return std::nullopt;
    while (Take(text, ' ')) {
    }
  }
  std::optional<LogMillis> time = TimePart(text);
  if (!time) return std::nullopt;
  result.time += *time;
  result.has_time = true;
  if (text.empty()) return result;
  while (Take(text, ' ')) {
  }
  std::optional<LogMillis> offset = OffsetPart(text);
  // Any text after the offset fails the whole field, not just the offset.
  if (!offset || !text.empty()) return std::nullopt;
  result.time -= *offset;
  result.has_offset = true;
  return result;
}

unsigned DateFormsOf(std::string_view text) {
  unsigned forms = 0;
  for (unsigned form = kIsoDate; form <= kSlashMonthFirst; form <<= 1)
    if (ParseCsvDateTime(text, form)) forms |= form;
  return forms;
}

std::optional<LogMillis> ParseCsvTimeOfDay(std::string_view text) {
  std::optional<LogMillis> time = TimePart(text);
  // Unlike in ParseCsvDateTime, nothing may follow the time.
  if (!time || !text.empty()) return std::nullopt;
  return time;
}

}  // namespace sm
