// The records of a delimited text in a layout found for it (see
// csv_layout.h), a line at a time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/csv_data.h"
#include "logdata/csv_layout.h"
#include "logdata/csv_text.h"

namespace sm {

// The records of a text in a layout, one line at a time, from the start:
// the time as written (UTC where the line gave an offset) and a value per
// series of the layout. Throws CsvError for a bad line.
class CsvRecordReader {
 public:
  CsvRecordReader(CsvLines& lines, const CsvLayoutInfo& layout);
  bool Next();  // false after the last line

  LogMillis time() const { return time_; }
  bool has_offset() const { return has_offset_; }
  size_t line() const { return lines_.line_number(); }
  const std::vector<double>& values() const { return values_; }
  const std::vector<uint8_t>& present() const { return present_; }  // 1 = a value was given
  // The series' fields of the line read last that gave no value, by kind
  // (see NoValueKind).
  const std::array<size_t, kNoValueKinds>& NoValues() const { return no_values_; }
  // The fields of the line read last. A plain line is read without taking it
  // apart; it is taken apart here, on asking.
  const CsvDataLines& fields();

 private:
  // What a column of the layout is.
  static constexpr int kOther = -1, kDate = -2, kClock = -3;  // or >= 0: the index of its series

  // What a walk along a line found.
  enum class Walk { kRead, kEmptyFields, kNotPlain };

  void ReadFields();
  Walk ReadPlain(std::string_view line);
  void SetTime(std::string_view date_text, std::string_view clock_text);
  // A series' value of the text of its field; false for a bad number.
  bool SetValue(size_t series, std::string_view text);
  CsvError BadNumber(size_t series, std::string_view text) const;

  CsvDataLines lines_;
  const CsvLayoutInfo& layout_;
  std::vector<int> roles_;  // per column
  std::string date_form_name_;
  std::string buffer_;
  std::string_view plain_;  // the line read last when it was plain
  LogMillis time_ = 0;
  bool has_offset_ = false;
  std::vector<double> values_;
  std::vector<uint8_t> present_;
  std::array<size_t, kNoValueKinds> no_values_{};
};

// Reads every record of a text in the layout: the table's names are the series names,
// its times those of the file (UTC where an offset was given, see
// `utc_rows`). All or nothing: the first bad line throws CsvError.
struct CsvRead {
  CsvTable table;
  std::vector<uint8_t> utc_rows;  // per row: 1 = its time carried a UTC offset
};
CsvRead ReadCsvInLayout(std::string_view text, const CsvLayoutInfo& layout);

}  // namespace sm
