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
  char decimal = '.';                      // the mark most series have
  size_t field_count = 0;
  size_t date_field = 0;                   // the date or date-time column
  std::optional<size_t> time_field;        // a separate time-of-day column
  unsigned date_form = 0;                  // a CsvDateForm bit
  bool dates_only = false;                 // no value carries a time
  bool export_layout = false;
  std::vector<std::string> header;         // trimmed header names
  std::vector<size_t> series_fields;       // the columns read as series
  std::vector<std::string> series_names;   // their series names
  std::vector<char> series_decimals;       // their decimal marks
  std::vector<std::string> text_columns;   // left out: not numbers
  std::vector<std::string> empty_columns;  // left out: no values, only "no value" tokens

  // One line: "time: column date, ISO 8601; delimiter ','; decimal '.';
  // 3 series; 1 text column left out: weather".
  std::string Describe() const;
  bool operator==(const CsvLayoutInfo&) const = default;
};

// What the lines read so far tell of one column.
struct CsvColumnScan {
  bool any_value = false;       // a field that is not a "no value" token
  bool point_number = false;    // a value reads as a number with a decimal point (or the mark given)
  bool point_told = false;      // ... and tells the mark: it holds a point, or a comma cannot be one
  bool comma_number = false;    // a value holding a comma reads as a number with a decimal comma
  unsigned first_forms = 0;     // date forms the first value reads in
  unsigned forms = 0;           // forms every value that reads as a date fits
  bool any_time = false;        // a date carried a time of day
  bool first_is_clock = false;
  bool all_clock = false;       // every value of the first lines is a time of day

  bool any_number() const { return point_number || comma_number; }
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
  // The leading columns a further line must give for `layout`, which
  // Layout() gave, to stay the layout of the lines: as needed(), but a
  // further value of its date or time column no longer matters once that
  // column is settled (or it makes its line bad).
  size_t NeededFor(const CsvLayoutInfo& layout) const;

  // The layout of the lines added; throws CsvError (line 1) when they leave
  // it open or it cannot be.
  CsvLayoutInfo Layout() const;

  // The data lines whose fields tell a column of times of day; a column
  // whose values all read as times of day there is one.
  static constexpr size_t kClockLines = 1000;

 private:
  bool IsSettled(const CsvColumnScan& s) const;

  CsvLayoutOptions options_;
  bool comma_possible_ = false;  // the values tell the decimal mark, and a comma may be one
  size_t lines_added_ = 0;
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

// The series name of a header: trimmed; control characters become "_"; an
// empty name becomes "Column <n>" (n from 1); longer than 255 bytes cut.
std::string SeriesNameOfHeader(std::string_view header, size_t column);

}  // namespace sm
