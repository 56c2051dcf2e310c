/*
 * Tests the .smd day file format. EncodeDataFile turns DataRecords into bytes, and DataFileReader
 * checks those bytes when it is constructed or when DecodeAll runs, throwing DataFileError.
 * PackDay splits a day into files that each stay within kMaxDataFileBytes and are named by
 * DataFileName after their first record; DataFileNameMinute reads such names back. Sample supplies
 * five records with missing values, extreme and raw doubles, and a column with no values at all.
 */
#include <gtest/gtest.h>

#include "core/numbers.h"
#include "logdata/data_file.h"
#include "logdata/data_file_name.h"
#include "logdata/data_writer.h"
#include "logdata_fixture.h"

namespace sm {
namespace {

using test::kNone;
using test::Records;
using test::Utc;

DataRecords Sample() {
  const int64_t t0 = Utc(2024, 3, 1, 0, 5);
  // The last two times are one second apart.
  return Records({t0, t0 + 300, t0 + 600, t0 + 1200, t0 + 1201},
                 {{"T1", {21.3, 21.4, kNone, 21.2, -0.5}},
                  {"RAW", {1.0 / 3, 2.0 / 3, 1e300, kNone, 0}},
                  {"BIG", {1e20, 2.5e20, 0, 7e-9, 123456.789}},
                  {"EMPTY", {kNone, kNone, kNone, kNone, kNone}}});
}

TEST(DataFile, RoundTripKeepsTimesPresenceAndEveryValueBitForBit) {
  DataRecords in = Sample();
  std::string bytes = EncodeDataFile(in);
  DataFileReader reader(bytes);
  EXPECT_EQ(reader.FirstTime(), in.times.front());
  EXPECT_EQ(reader.LastTime(), in.times.back());
  // EMPTY is dropped, and the other three keep their input order, so the first three columns can
  // be compared by index.
  ASSERT_EQ(reader.SeriesCount(), 3u);  // a series without values is left out
  DataRecords out = reader.DecodeAll();
  EXPECT_EQ(out.times, in.times);
  for (size_t c = 0; c < 3; ++c) {
    EXPECT_EQ(out.columns[c].id, in.columns[c].id);
    EXPECT_EQ(out.columns[c].present, in.columns[c].present);
    for (size_t r = 0; r < in.times.size(); ++r)
      if (in.columns[c].present[r]) {
        EXPECT_EQ(out.columns[c].values[r], in.columns[c].values[r]) << c << "/" << r;
      }
  }
  // The logged text survives: 21.3 comes back as the double nearest 21.3.
  EXPECT_EQ(FormatGeneral(out.columns[0].values[0]), "21.3");
  EXPECT_EQ(FormatGeneral(out.columns[0].values[4]), "-0.5");
}

TEST(DataFile, EveryDamagedByteIsFoundBeforeAValueIsDelivered) {
  const std::string good = EncodeDataFile(Sample());
  const DataRecords expected = DataFileReader(good).DecodeAll();
  for (size_t pos = 0; pos < good.size(); ++pos) {
    std::string bad = good;
    // Each byte in turn has bits flipped, so every single-byte change must be caught before any
    // value is returned.
    bad[pos] = static_cast<char>(bad[pos] ^ 0x24);
    EXPECT_THROW(DataFileReader(bad).DecodeAll(), DataFileError) << "byte " << pos;
  }
  // Cuts at zero, at small header-sized lengths, at half, and one byte short.
  for (size_t length : {size_t{0}, size_t{3}, size_t{20}, size_t{39}, good.size() / 2, good.size() - 1}) {
    EXPECT_THROW(DataFileReader(good.substr(0, length)).DecodeAll(), DataFileError) << "length " << length;
  }
  // A trailing extra byte, or a size over kMaxDataFileBytes, is refused by the constructor itself.
  EXPECT_THROW(DataFileReader(good + "x"), DataFileError);
  EXPECT_THROW(DataFileReader(std::string(kMaxDataFileBytes + 1, 'S')), DataFileError);
}

TEST(DataFile, ReasonsNameWhatIsWrong) {
  const std::string good = EncodeDataFile(Sample());
  auto reason = [](const std::string& bytes) {
    try {
      DataFileReader(bytes).DecodeAll();
    } catch (const DataFileError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(reason(""), "empty file");
  EXPECT_EQ(reason("hello, world, this is text and not data at all"), "not a data file");
  EXPECT_EQ(reason(good.substr(0, good.size() - 3)), "truncated");
  // 60000 zero bytes are rejected for their size before their content is read, which means
  // kMaxDataFileBytes is below 60000.
  EXPECT_EQ(reason(std::string(60000, '\0')), "larger than a data file can be (60000 bytes)");
  std::string flipped = good;
  flipped.back() = static_cast<char>(flipped.back() ^ 1);
  // Flipping the last byte breaks only the values checksum.
  EXPECT_EQ(reason(flipped), "damaged (values checksum)");
}

TEST(DataFile, EncodingRefusesRecordsThatCannotBeOneFile) {
  const int64_t t = Utc(2024, 3, 1, 23, 50);
  // Refused: a repeated time, records that run past midnight (23:50 + 600 s is 00:00 the next
  // day), a repeated series id, and no records at all.
  EXPECT_THROW(EncodeDataFile(Records({t, t}, {{"A", {1, 2}}})), std::invalid_argument);
  EXPECT_THROW(EncodeDataFile(Records({t, t + 600}, {{"A", {1, 2}}})), std::invalid_argument);  // past midnight
  EXPECT_THROW(EncodeDataFile(Records({t}, {{"A", {1}}, {"A", {2}}})), std::invalid_argument);
  EXPECT_THROW(EncodeDataFile(Records({}, {})), std::invalid_argument);
}

TEST(DataFile, DayOfSixtyFourSeriesAtFiveMinutesFitsOneSmallFile) {
  std::vector<int64_t> times;
  for (int k = 0; k < 288; ++k) times.push_back(Utc(2024, 3, 1) + k * 300);
  std::vector<test::Column> columns;
  for (int s = 0; s < 64; ++s) {
    test::Column c{"S" + std::to_string(s), {}};
    // Values are rounded to one decimal, so 64 × 288 = 18432 values must fit in under 25000 bytes.
    for (int k = 0; k < 288; ++k) c.values.push_back(std::round((20 + s + 3 * std::sin(k / 20.0 + s)) * 10) / 10);
    columns.push_back(c);
  }
  DataRecords day = Records(times, columns);
  auto files = PackDay("P", day);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_LT(files[0].bytes.size(), 25000u);
  EXPECT_EQ(files[0].name, "P-2024-03-01-0000.smd");
}

// Each file but the last holds as many records as fit: one more would not.
// Days whose records take about the same room each, and a day whose first
// half packs four times denser than its second.
TEST(DataFile, PackDaySplitsLargeDaysIntoFilesNamedByTheirFirstRecordEachAsLongAsFits) {
  auto records_of = [](const DataRecords& day, size_t begin, size_t end) {
    DataRecords part;
    part.times.assign(day.times.begin() + begin, day.times.begin() + end);
    for (const DataColumn& c : day.columns)
      part.columns.push_back({c.id, {c.values.begin() + begin, c.values.begin() + end},
                              {c.present.begin() + begin, c.present.begin() + end}});
    return part;
  };
  for (const bool mixed : {false, true}) {
    std::vector<int64_t> times;
    // 5760 records at 15-second steps fill the day exactly.
    for (int k = 0; k < 1440 * 4; ++k) times.push_back(Utc(2024, 3, 1) + k * 15);
    std::vector<test::Column> columns;
    for (int s = 0; s < 8; ++s) {
      test::Column c{"R" + std::to_string(s), {}};
      for (int k = 0; k < 1440 * 4; ++k) {
        const bool dense = mixed && k < 1440 * 2;  // short decimals: a byte or two each
        // Dense values have one decimal. The others are fractions such as 1/3 that need raw
        // doubles.
        c.values.push_back(dense ? (k % 50) / 10.0 : 1.0 / (k + s + 3));  // else raw doubles
      }
      columns.push_back(c);
    }
    DataRecords day = Records(times, columns);
    auto files = PackDay("P", day);
    ASSERT_GT(files.size(), 2u);
    std::vector<const DataRecords*> parts;
    std::vector<DataRecords> decoded;
    size_t begin = 0;
    for (size_t i = 0; i < files.size(); ++i) {
      EXPECT_LE(files[i].bytes.size(), kMaxDataFileBytes);
      decoded.push_back(DataFileReader(files[i].bytes).DecodeAll());
      EXPECT_EQ(files[i].name, DataFileName("P", decoded.back().times.front()));
      const size_t end = begin + decoded.back().RecordCount();
      if (i + 1 < files.size()) {
        // Every file but the last is as full as it can be: adding the next record pushes it past
        // the limit.
        EXPECT_GT(EncodeDataFile(records_of(day, begin, end + 1)).size(), kMaxDataFileBytes) << "file " << i;
      }
      begin = end;
    }
    for (const auto& d : decoded) parts.push_back(&d);
    // The decoded files, merged, give back the whole day's times and values.
    DataRecords joined = MergeRecords(parts);
    EXPECT_EQ(joined.times, day.times);
    EXPECT_EQ(joined.columns[3].values, day.columns[3].values);
  }
}

TEST(DataFileName, NamesCarryTheFirstRecordsUtcMinute) {
  // The name keeps the minute and drops the seconds.
  EXPECT_EQ(DataFileName("Farm-1", Utc(2024, 2, 29, 13, 7, 45)), "Farm-1-2024-02-29-1307.smd");
  EXPECT_EQ(DataFileNameMinute("Farm-1-2024-02-29-1307.smd"), Utc(2024, 2, 29, 13, 7));
  // Names ending in .log are read as well.
  EXPECT_EQ(DataFileNameMinute("x-1999-12-31-2359.log"), Utc(1999, 12, 31, 23, 59));
  // Rejected names: February 30, hour 24, no hyphen before the date, a letter in the time, too
  // short, and no extension.
  for (const char* bad : {"x-2024-02-30-1200.smd", "x-2024-02-01-2400.smd", "x2024-02-01-1200.smd",
                          "x-2024-02-01-12a0.smd", "short.smd", "x-2024-02-01-1200"})
    EXPECT_FALSE(DataFileNameMinute(bad)) << bad;
}

}  // namespace
}  // namespace sm
