// Lines and fields of a delimited text file as people write them: an
// optional UTF-8 byte-order mark, CR LF or LF line ends, fields separated by
// one delimiter character and optionally in double quotes (a quoted field
// may hold the delimiter; two double quotes inside stand for one).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sm {

// Walks the lines of a text, numbering them from 1; the line end (LF, or
// CR LF) is not part of the line. A byte-order mark at the start is skipped.
class CsvLineCursor {
 public:
  explicit CsvLineCursor(std::string_view text);
  bool Next(std::string_view& line);
  size_t line_number() const { return line_number_; }

 private:
  std::string_view rest_;
  size_t line_number_ = 0;
};

// True for a line of nothing but blanks (skipped by every reader).
bool IsBlankLine(std::string_view line);

// The first control character of a line (any byte below 32 but the tab,
// and 127) as an escaped text, or "" when there is none.
std::string ControlCharacterIn(std::string_view line);

// Splits a line into fields, trimmed of blanks outside quotes. Returns
// false for a quote that is never closed or text after a closing quote.
// Reuses the strings of `fields`.
bool SplitCsvLine(std::string_view line, char delimiter, std::vector<std::string>& fields, size_t& count);

// The delimiter of a header line: the most frequent of tab, ';' and ','
// outside quotes (',' when none occurs).
char DetectDelimiter(std::string_view header_line);

}  // namespace sm
