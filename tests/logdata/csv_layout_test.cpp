#include <gtest/gtest.h>

#include "core/datetime.h"
#include "logdata/csv_date_time.h"
#include "logdata/csv_layout.h"
#include "logdata/csv_record_reader.h"

namespace sm {
namespace {

LogMillis At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millis = 0) {
  return ToLogMillis(EncodeDate(year, month, day)) + ((hour * 60 + minute) * 60 + second) * 1000LL + millis;
}

TEST(CsvDateTimeTest, FieldsReadInTheirFormOnly) {
  struct Case {
    std::string text;
    unsigned form;
    std::optional<LogMillis> time;  // UTC where an offset is given
  } cases[] = {
      {"2010-01-01T01:00:00", kIsoDate, At(2010, 1, 1, 1)},
      {"2010-01-01   01:00", kIsoDate, At(2010, 1, 1, 1)},
      {"2010-01-01T23:59:59.5", kIsoDate, At(2010, 1, 1, 23, 59, 59, 500)},
      {"2010-01-01T00:30-05:30", kIsoDate, At(2010, 1, 1, 6)},
      {"2010-01-01T00:30+0100", kIsoDate, At(2009, 12, 31, 23, 30)},
      {"2010-01-01T00:30 +01", kIsoDate, At(2009, 12, 31, 23, 30)},
      {"2012-02-29", kIsoDate, At(2012, 2, 29)},
      {"29.2.2012 7:05", kDottedDayFirst, At(2012, 2, 29, 7, 5)},
      {"12/31/2010", kSlashMonthFirst, At(2010, 12, 31)},
      {"31/12/2010", kSlashDayFirst, At(2010, 12, 31)},
      {"2011-02-29", kIsoDate, std::nullopt},
      {"2010-01-01T24:00", kIsoDate, std::nullopt},
      {"2010-01-01T01:00+", kIsoDate, std::nullopt},
      {"2010-1-01", kIsoDate, std::nullopt},
      {"2010-01-01x", kIsoDate, std::nullopt},
      {"31/12/2010", kSlashMonthFirst, std::nullopt},
      {"01.01.10", kDottedDayFirst, std::nullopt},
  };
  for (const Case& c : cases) {
    auto parsed = ParseCsvDateTime(c.text, c.form);
    ASSERT_EQ(parsed.has_value(), c.time.has_value()) << c.text;
    if (parsed) {
      EXPECT_EQ(parsed->time, *c.time) << c.text;
    }
  }
  EXPECT_EQ(DateFormsOf("03/04/2010"), kSlashDayFirst | kSlashMonthFirst);
  EXPECT_EQ(DateFormsOf("Zeitpunkt"), 0u);
}

TEST(CsvLayoutTest, SlashDatesAreDayFirstWhenOneDayIsPastTwelve) {
  CsvLayoutInfo layout = DetectCsvLayout("date,T\n01/02/2010,1\n13/02/2010,2\n", {});
  EXPECT_EQ(layout.date_form, kSlashDayFirst);
  CsvRead read = ReadCsvInLayout("date,T\n01/02/2010,1\n13/02/2010,2\n", layout);
  EXPECT_EQ(read.table.times, (std::vector<LogMillis>{At(2010, 2, 1), At(2010, 2, 13)}));
}

TEST(CsvLayoutTest, HeadersBecomeSeriesNames) {
  EXPECT_EQ(SeriesNameOfHeader("  Temp In ", 2), "Temp In");
  EXPECT_EQ(SeriesNameOfHeader("", 4), "Column 4");
  EXPECT_EQ(SeriesNameOfHeader("a\tb", 1), "a_b");
  // Cut at 255 bytes, never inside a character ("é" is two bytes).
  std::string accents;
  for (int k = 0; k < 200; ++k) accents += "\xC3\xA9";
  EXPECT_EQ(SeriesNameOfHeader(accents, 1).size(), 254u);
}

}  // namespace
}  // namespace sm
