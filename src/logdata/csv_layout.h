// The layouts of CSV files people have: which column holds the time (one
// date-time column, a date-only column, or a date and a time column), the
// date form, the delimiter and decimal mark, which columns are series and
// which hold text. Detected from the file, each choice open to an option;
// docs/csv-import.md gives the rules. Our own export layout
// ("DATE,TIME[,SITE],<series>...") reads as it always has.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/csv_data.h"
#include "logdata/csv_text.h"

namespace sm {

struct CsvLayoutOptions {
  std::optional<std::string> time_column{};  // a date-time column, or the time beside a date column
  std::optional<std::string> date_column{};  // a date column (its time in time_column, if any)
  std::optional<unsigned> date_form{};       // a CsvDateForm bit
  std::optional<char> delimiter{};           // ',', ';' or '\t'
  std::optional<char> decimal{};             // '.' or ','
  std::vector<std::string> skip{};           // header names left out
};

struct CsvLayoutInfo {
  char delimiter = ',';
  char decimal = '.';
  size_t field_count = 0;
  size_t date_field = 0;                   // the date or date-time column
  std::optional<size_t> time_field;        // a separate time-of-day column
  unsigned date_form = 0;                  // a CsvDateForm bit
  bool dates_only = false;                 // no value carries a time
  bool export_layout = false;
  std::vector<std::string> header;         // trimmed header names
  std::vector<size_t> series_fields;       // the columns read as series
  std::vector<std::string> series_names;   // their series names
  std::vector<std::string> text_columns;   // left out: not numbers

  // One line: "time: column date, ISO 8601; delimiter ','; decimal '.';
  // 3 series; 1 text column left out: weather".
  std::string Describe() const;
  bool operator==(const CsvLayoutInfo&) const = default;
};

// What the lines read so far tell of one column.
struct CsvColumnScan {
  bool any_value = false;
  bool any_number = false;
  unsigned first_forms = 0;  // date forms the first value reads in
  unsigned forms = 0;        // forms every value that reads as a date fits
  bool any_time = false;     // a date carried a time of day
  bool first_is_clock = false;
};

// The layout as the lines after the header tell it, learnt a line at a time.
// Once no column is left that a further value could change (needed() is 0,
// as a few lines of a plain file make it), the layout is that of the whole
// file, provided its remaining lines are good.
class CsvLayoutScan {
 public:
  CsvLayoutScan(std::vector<std::string> header, char delimiter, const CsvLayoutOptions& options);

  // The leading columns a further line must give; 0 once the layout is settled.
  size_t needed() const { return needed_; }
  // Takes in a data line's first needed() fields.
  void Add(const CsvDataLines& line);
  size_t last_line() const { return last_line_; }  // of the lines added; 0 before any

  // The layout of the lines added; throws CsvError (line 1) when they leave
  // it open or it cannot be.
  CsvLayoutInfo Layout() const;

 private:
  CsvLayoutOptions options_;
  CsvLayoutInfo layout_;  // what the header and options settle
  unsigned allowed_forms_ = 0;
  std::vector<CsvColumnScan> scans_;
  size_t needed_ = 0;
  size_t last_line_ = 0;
  std::string buffer_;
};

// Works out the layout from all lines of a text (read once, from the start).
// Throws CsvError naming the line of a problem (1 for the header and options).
CsvLayoutInfo DetectCsvLayout(CsvLines& lines, const CsvLayoutOptions& options);
CsvLayoutInfo DetectCsvLayout(std::string_view text, const CsvLayoutOptions& options);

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
  const CsvDataLines& fields() const { return lines_; }  // of the line read last

 private:
  CsvDataLines lines_;
  const CsvLayoutInfo& layout_;
  std::string date_form_name_;
  std::string buffer_;
  LogMillis time_ = 0;
  bool has_offset_ = false;
  std::vector<double> values_;
  std::vector<uint8_t> present_;
};

// Reads every record of a text in the layout: the table's names are the series names,
// its times those of the file (UTC where an offset was given, see
// `utc_rows`). All or nothing: the first bad line throws CsvError.
struct CsvRead {
  CsvTable table;
  std::vector<uint8_t> utc_rows;  // per row: 1 = its time carried a UTC offset
};
CsvRead ReadCsvInLayout(std::string_view text, const CsvLayoutInfo& layout);

// The series name of a header: trimmed; control characters become "_"; an
// empty name becomes "Column <n>" (n from 1); longer than 255 bytes cut.
std::string SeriesNameOfHeader(std::string_view header, size_t column);

}  // namespace sm
