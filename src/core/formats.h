// Date, time and decimal formats: the locale's set and the fixed file set,
// handed as values to whatever reads, writes or shows text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/datetime.h"

namespace sm {

struct FormatSettings {
  std::string short_date = "yyyy-mm-dd";
  char date_separator = '-';
  std::string short_time = "hh:mm";
  std::string long_time = "hh:mm:ss";
  char time_separator = ':';
  char decimal_separator = '.';

  bool operator==(const FormatSettings&) const = default;
};

// The fixed set files are written with.
FormatSettings FixedFormats();

// The set of the C library's locale named by the environment (LC_TIME,
// LC_NUMERIC); the C, POSIX and C.UTF-8 locales give the fixed set.
FormatSettings FormatsFromEnvironmentLocale();

// Translates a strftime pattern ("%d/%m/%Y") into a format text ("dd/mm/yyyy").
std::string FormatFromStrftime(std::string_view pattern);

// Format texts: yyyy yy m mm d dd h hh n nn s ss z zzz, "mm" right after an
// hour means minutes, "/" and ":" stand for the set's separators, "am/pm" and
// "ampm" give a 12-hour clock, text in double or single quotes is literal.
std::string FormatDateTime(std::string_view format, TDateTime value, const FormatSettings& fs);
std::string DateToStr(TDateTime value, const FormatSettings& fs);
std::string TimeToStr(TDateTime value, const FormatSettings& fs);  // long time
std::string DateTimeToStr(TDateTime value, const FormatSettings& fs);

// Reads a date in the set's short-date order (day, month and year positions
// from the format; the set's separator between). Two-digit years fall
// in 1950..2049; a missing year is the given current year.
std::optional<TDateTime> TryStrToDate(std::string_view text, const FormatSettings& fs, int current_year = 2000);
// Reads "h:mm" or "h:mm:ss" with the set's time separator, optional am/pm.
std::optional<TDateTime> TryStrToTime(std::string_view text, const FormatSettings& fs);
// A date, optionally followed by blanks and a time.
std::optional<TDateTime> TryStrToDateTime(std::string_view text, const FormatSettings& fs, int current_year = 2000);

// The program's two sets: files are read and written in the fixed set,
// what the user reads in the locale's (or the fixed one, with ISO
// formatting). Nothing switches between them: each caller names its set.
class FormatState {
 public:
  // Captures the locale's set; the file set takes the fixed values.
  void InitFormats(const FormatSettings& locale);

  const FormatSettings& LocaleFormats() const { return locale_; }
  const FormatSettings& FileFormats() const { return file_; }
  // What dates and numbers are shown in: the locale's set, or the fixed one
  // when the user keeps ISO formatting.
  const FormatSettings& Display(bool iso_formatting) const { return iso_formatting ? file_ : locale_; }

 private:
  FormatSettings locale_ = FixedFormats();
  FormatSettings file_ = FixedFormats();
};

}  // namespace sm
