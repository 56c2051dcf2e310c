/*
 * Tests the date and time formatting and parsing helpers, the translation of strftime patterns,
 * and the choice between the fixed format set and the locale's set. FormatDateTime is checked
 * against the fixed set, and TryStrToDate is checked with a day-first set built here. FormatState
 * is expected to hand out the fixed set for files and, before InitFormats runs, for display too.
 * After InitFormats it keeps the locale's set for display unless ISO display is asked for.
 */
#include <gtest/gtest.h>

#include "core/formats.h"

namespace sm {
namespace {

// A day-first set with '/' between date parts and ',' as the decimal mark, unlike the fixed set.
FormatSettings DayMonthYear() {
  FormatSettings fs;
  fs.short_date = "dd/mm/yyyy";
  fs.date_separator = '/';
  fs.short_time = "hh:mm";
  fs.long_time = "hh:mm:ss";
  fs.decimal_separator = ',';
  return fs;
}

TEST(Formats, FormatDateTimeTokens) {
  // Every field is below ten, so each case shows whether a token pads to two digits or not.
  TDateTime t = EncodeDateTime(2003, 6, 4, 7, 5, 9);
  const FormatSettings fixed = FixedFormats();
  struct Case {
    const char* format;
    const char* text;
  } cases[] = {
      {"yyyy-mm-dd", "2003-06-04"},
      {"hh:mm", "07:05"},
      {"hh:mm:ss", "07:05:09"},
      {"d/m/yy", "4-6-03"},
      {"yyyy-mm-dd hh:nn", "2003-06-04 07:05"},
      {"h:nn am/pm", "7:05 am"},
      {"'at' hh", "at 07"},
  };
  // The "d/m/yy" case yields "4-6-03": a '/' in the format prints as the set's date separator,
  // which in the fixed set is '-'.
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, t, fixed), c.text) << c.format;
  EXPECT_EQ(DateToStr(t, DayMonthYear()), "04/06/2003");
  // Hour zero shows as 12 on the twelve-hour clock, and "ampm" prints upper case where "am/pm"
  // prints lower case.
  EXPECT_EQ(FormatDateTime("h:nn ampm", EncodeTime(0, 30, 0), fixed), "12:30 AM");
}

TEST(Formats, ParseDatesInTheSetsOrder) {
  const FormatSettings dmy = DayMonthYear();
  EXPECT_EQ(TryStrToDate("14/06/2003", dmy), EncodeDate(2003, 6, 14));
  EXPECT_EQ(TryStrToDate("14/6/03", dmy), EncodeDate(2003, 6, 14));
  EXPECT_EQ(TryStrToDate("2003-06-14", FixedFormats()), EncodeDate(2003, 6, 14));
  // A date given without a year takes the year passed in, here 2010.
  EXPECT_EQ(TryStrToDate("14/06", dmy, 2010), EncodeDate(2010, 6, 14));
  // Day-first text fails against the fixed set, as do month 13, February 30, empty text, a doubled
  // separator, and any character before or after the date.
  for (const char* bad : {"14/06/2003", "2003-13-01", "2003-02-30", "", "2003--01", "x2003-01-01", "2003-01-01x"})
    EXPECT_FALSE(TryStrToDate(bad, FixedFormats())) << bad;
  EXPECT_EQ(TryStrToDateTime("2003-06-14 12:30", FixedFormats()), EncodeDateTime(2003, 6, 14, 12, 30, 0));
  EXPECT_EQ(TryStrToTime("1:05 pm", FixedFormats()), EncodeTime(13, 5, 0));
  // Hour 24 is out of range, even with zero minutes.
  EXPECT_FALSE(TryStrToTime("24:00", FixedFormats()));
}

TEST(Formats, StrftimeTranslation) {
  EXPECT_EQ(FormatFromStrftime("%d/%m/%Y"), "dd/mm/yyyy");
  EXPECT_EQ(FormatFromStrftime("%m/%d/%y"), "mm/dd/yy");
  EXPECT_EQ(FormatFromStrftime("%H:%M:%S"), "hh:nn:ss");
  // %r becomes a twelve-hour time with seconds and a lower-case am/pm marker.
  EXPECT_EQ(FormatFromStrftime("%r"), "hh:nn:ss am/pm");
}

TEST(Formats, FilesKeepTheFixedSetAndTheUserReadsTheLocalesUnlessIso) {
  FormatState state;
  // With no InitFormats call yet, display already falls back to the fixed set.
  EXPECT_EQ(state.Display(false), FixedFormats()) << "before the locale is known";
  state.InitFormats(DayMonthYear());
  EXPECT_EQ(state.FileFormats(), FixedFormats());
  EXPECT_EQ(state.LocaleFormats(), DayMonthYear());
  EXPECT_EQ(state.Display(false), DayMonthYear());
  // Passing true asks for ISO display, which gives the fixed set even though a locale set is
  // known.
  EXPECT_EQ(state.Display(true), FixedFormats());
}

TEST(Formats, PlainCLocalesGiveTheFixedSet) {
  for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
    // Overwriting LC_ALL makes each name the effective locale for the call below.
    setenv("LC_ALL", name, 1);
    EXPECT_EQ(FormatsFromEnvironmentLocale(), FixedFormats()) << name;
  }
  // Unset again so that later tests see no forced locale.
  unsetenv("LC_ALL");
}

}  // namespace
}  // namespace sm
