// Comma-separated data read as logged records, in two layouts:
// - model files: header "Date,<series>...", one line per day; line k is the
//   record at the first line's date + k days (later date cells are not read);
// - exports: header "DATE,TIME[,SITE],<series>...", one line per record at
//   its date (yyyy-mm-dd) and time (hh:mm or hh:mm:ss); an empty field means
//   no value.
// Fields are separated by "," and never quoted; a control character other
// than a tab makes the line bad.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/decimal_value.h"
#include "logdata/log_time.h"

namespace sm {

enum class CsvLayout { Model, Export };

struct CsvTable {
  CsvLayout layout = CsvLayout::Export;
  bool has_site_column = false;
  std::vector<std::string> names;
  std::vector<LogMillis> times;  // one per data line, in file order
  std::vector<size_t> lines;     // the 1-based line number of each data line
  std::vector<double> values;    // data lines x names, row by row
  std::vector<uint8_t> present;  // likewise; 1 = a value was given

  size_t RowCount() const { return times.size(); }
};

// A line that cannot be read; line is 1-based.
class CsvError : public std::runtime_error {
 public:
  CsvError(size_t line, const std::string& what) : std::runtime_error(what), line_(line) {}
  size_t line() const { return line_; }

 private:
  size_t line_;
};

// A number as every CSV reader takes it: an optional sign, decimal point,
// finite and within single precision.
bool ParseCsvNumber(std::string_view text, double& value);

// The same with `decimal` ('.' or ',') as the decimal mark; with a decimal
// comma a point makes the number bad. `buffer` is scratch space.
bool ParseCsvValue(std::string_view text, char decimal, std::string& buffer, double& value);

// A field that says "no value" rather than giving one: empty, NA, N/A,
// #N/A, -, --, null, NaN (the letters in any case). Fields come trimmed.
bool IsNoValueToken(std::string_view text);

// Which of those a field is: 0 for an empty field, 1 to kNoValueKinds - 1
// for the tokens in the order above; -1 for a field that is not one.
constexpr size_t kNoValueKinds = 8;
int NoValueKind(std::string_view text);
// How an import summary names a kind: "empty", "NA", "N/A", ...
const char* NoValueKindName(size_t kind);

// The number at the front of `text` when it is written the way nearly every
// logged value is, "-ddd.ddd" (at most 15 digits, `decimal` the mark), and
// ends at `end` or at the end of the text: the bytes it takes, 0 for anything
// else. Reads as ParseCsvValue does. Inline: it reads most of a file's bytes.
inline size_t ReadPlainDecimal(std::string_view text, char decimal, char end, double& value) {
  constexpr size_t kMaxDigits = 15;
  const char* const first = text.data();
  const char* const stop = first + text.size();
  auto is_digit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
  const bool negative = first < stop && *first == '-';
  const char* p = first + (negative ? 1 : 0);
  const char* const integer = p;
  uint64_t digits = 0;  // wraps only past kMaxDigits, which is refused below
  while (p < stop && is_digit(*p)) digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
  size_t count = static_cast<size_t>(p - integer);
  if (count == 0) return 0;
  size_t fraction = 0;
  if (p < stop && *p == decimal && decimal != end) {
    const char* const fraction_first = ++p;
    while (p < stop && is_digit(*p)) digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
    fraction = static_cast<size_t>(p - fraction_first);
    if (fraction == 0) return 0;
    count += fraction;
  }
  if (count > kMaxDigits || (p < stop && *p != end)) return 0;
  // The digits and the power of ten are exact doubles, so one division gives
  // the nearest double, as from_chars would.
  const double magnitude = DecimalToDouble(static_cast<int64_t>(digits), static_cast<int>(fraction));
  value = negative ? -magnitude : magnitude;
  return static_cast<size_t>(p - first);
}

// All or nothing: the first bad line throws CsvError.
CsvTable ParseCsvData(std::string_view text);

// The series names of a header line (throws CsvError for line 1).
CsvTable ParseCsvHeader(std::string_view header_line);

}  // namespace sm
