/*
 * Tests the parts beneath the CSV import. ParseCsvDateTime and DateFormsOf handle single date-time
 * fields, DetectCsvLayout finds a layout from a text, ReadCsvInLayout reads a text in that layout
 * into a table, and SeriesNameOfHeader turns headers into series names. The layout tests always
 * call DetectCsvLayout first and pass its result to ReadCsvInLayout. Errors come out as CsvError
 * carrying only the reason, with no file name or line number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/datetime.h"
#include "core/text.h"
#include "logdata/csv_date_time.h"
#include "logdata/csv_layout.h"
#include "logdata/csv_record_reader.h"

namespace sm {
namespace {

LogMillis At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millis = 0) {
  // At builds the expected time as milliseconds from the day's start. 1000LL keeps the sum in 64
  // bits. For example, At(2010, 1, 1, 23, 59, 59, 500) adds 86399500 ms to the day.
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
  // DateFormsOf returns a bit set of the forms a field reads in: 03/04/2010 fits both slash forms,
  // and a word fits none.
  EXPECT_EQ(DateFormsOf("03/04/2010"), kSlashDayFirst | kSlashMonthFirst);
  EXPECT_EQ(DateFormsOf("Zeitpunkt"), 0u);
}

TEST(CsvLayoutTest, SlashDatesAreDayFirstWhenOneDayIsPastTwelve) {
  // 13 cannot be a month, so the layout is day first and both dates land in February.
  CsvLayoutInfo layout = DetectCsvLayout("date,T\n01/02/2010,1\n13/02/2010,2\n", {});
  EXPECT_EQ(layout.date_form, kSlashDayFirst);
  CsvRead read = ReadCsvInLayout("date,T\n01/02/2010,1\n13/02/2010,2\n", layout);
  EXPECT_EQ(read.table.times, (std::vector<LogMillis>{At(2010, 2, 1), At(2010, 2, 13)}));
}

// Plain lines are read in one walk, others (here: quoted) field by field;
// both read every way of writing a number alike, and a line's bad time is
// named before its bad numbers. (A second line gives each column a value: a
// column of nothing but empty fields is left out.)
TEST(CsvLayoutTest, PlainAndQuotedLinesReadAlike) {
  // The empty field becomes a missing value, and "-0" keeps its sign bit.
  const std::vector<std::string> numbers = {" 1.5 ", "+2", "-0.25", "1e3", "5.", ".5", "1234567890123456", "", "-0",
                                            "007.10"};
  std::string plain = "date", quoted = "date", decimal_comma = "date";
  for (size_t k = 0; k < numbers.size(); ++k) {
    plain += ",s" + std::to_string(k);
    quoted += ",s" + std::to_string(k);
    decimal_comma += ";s" + std::to_string(k);
  }
  plain += "\n2010-01-01T01:00";
  quoted += "\n2010-01-01T01:00";
  decimal_comma += "\n2010-01-01T01:00";
  for (const std::string& n : numbers) {
    plain += "," + n;
    quoted += ", \"" + Trim(n) + "\" ";  // blanks outside the quotes are dropped
    std::string with_comma = n;
    for (char& c : with_comma)
      if (c == '.') c = ',';
    decimal_comma += ";" + with_comma;
  }
  plain += "\n2010-01-01T02:00";
  quoted += "\n2010-01-01T02:00";
  decimal_comma += "\n2010-01-01T02:00";
  for (size_t k = 0; k < numbers.size(); ++k) {
    plain += ",1";
    quoted += ",\"1\"";
    decimal_comma += ";1";
  }
  // DetectCsvLayout is given the text with a final line break, while ReadCsvInLayout is given it
  // without one, so a last line without a break must still be read.
  const CsvRead a = ReadCsvInLayout(plain, DetectCsvLayout(plain + "\n", {}));
  const CsvRead b = ReadCsvInLayout(quoted, DetectCsvLayout(quoted + "\n", {}));
  const CsvRead c = ReadCsvInLayout(decimal_comma, DetectCsvLayout(decimal_comma + "\n", {}));
  const std::vector<double> expected = {1.5, 2, -0.25, 1000, 5, 0.5, 1234567890123456, 0, -0.0, 7.1};
  for (const CsvRead* read : {&a, &b, &c}) {
    // values holds row after row: two rows of ten columns, with the first ten entries belonging to
    // the first row.
    ASSERT_EQ(read->table.values.size(), 2 * numbers.size());
    EXPECT_EQ(std::vector<double>(read->table.values.begin(), read->table.values.begin() + 10), expected);
    EXPECT_EQ(std::vector<uint8_t>(read->table.present.begin(), read->table.present.begin() + 10),
              (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 1, 0, 1, 1}));
    EXPECT_TRUE(std::signbit(read->table.values[8]));
  }
  const CsvLayoutInfo layout = DetectCsvLayout("date,T,U\n2010-01-01T01:00,1,2\n", {});
  // The line has a bad date, a bad number and a malformed number; the date is named, whether plain
  // or quoted.
  for (std::string line : {"2010-01-01T25:00,x,1.5.1", "\"2010-01-01T25:00\",x,1.5.1"}) {
    try {
      ReadCsvInLayout("date,T,U\n" + line + "\n", layout);
      ADD_FAILURE() << line;
    } catch (const CsvError& e) {
      EXPECT_EQ(std::string(e.what()), "bad date \"2010-01-01T25:00\" (yyyy-mm-dd)") << line;
    }
  }
  try {
    // With a good date, the first bad number in column order, T, is named.
    ReadCsvInLayout("date,T,U\n2010-01-01T01:00,x,1.5.1\n", layout);
    ADD_FAILURE();
  } catch (const CsvError& e) {
    EXPECT_EQ(std::string(e.what()), "bad number \"x\" in column \"T\"");
  }
}

TEST(CsvLayoutTest, HeadersBecomeSeriesNames) {
  // Blanks around a header are dropped, an empty header becomes "Column" plus its given number,
  // and a tab becomes '_'.
  EXPECT_EQ(SeriesNameOfHeader("  Temp In ", 2), "Temp In");
  EXPECT_EQ(SeriesNameOfHeader("", 4), "Column 4");
  EXPECT_EQ(SeriesNameOfHeader("a\tb", 1), "a_b");
  // Cut at 255 bytes, never inside a character ("é" is two bytes).
  std::string accents;
  for (int k = 0; k < 200; ++k) accents += "\xC3\xA9";
  // 200 two-byte characters make 400 bytes. A cut at 255 would split a character, so the name
  // stops at 254 bytes.
  EXPECT_EQ(SeriesNameOfHeader(accents, 1).size(), 254u);
}

}  // namespace
}  // namespace sm
