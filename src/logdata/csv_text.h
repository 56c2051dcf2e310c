// Lines and fields of a delimited text file as people write them: an
// optional UTF-8 byte-order mark, CR LF or LF line ends, fields separated by
// one delimiter character and optionally in double quotes (a quoted field
// may hold the delimiter; two double quotes inside stand for one).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sm {

// The lines of a text, numbered from 1; the line end (LF, or CR LF) is not
// part of the line. A byte-order mark at the start is skipped. A line stays
// valid until the next call of Next.
class CsvLines {
 public:
  virtual ~CsvLines() = default;
  virtual bool Next(std::string_view& line) = 0;
  size_t line_number() const { return line_number_; }

 protected:
  // The line end taken off, counted.
  std::string_view Counted(std::string_view line);
  size_t line_number_ = 0;
};

// The lines of a text in memory.
class CsvLineCursor : public CsvLines {
 public:
  explicit CsvLineCursor(std::string_view text);
  bool Next(std::string_view& line) override;

 private:
  std::string_view rest_;
};

// True for a line of nothing but blanks (skipped by every reader).
bool IsBlankLine(std::string_view line);

// A byte no field may hold unquoted or quoted: below 32 but the tab, and 127.
inline bool IsCsvControl(unsigned char c) { return ((c < 0x20) & (c != '\t')) | (c == 0x7f); }

// A blank around a field (a tab only when it is not the delimiter).
inline bool IsCsvBlank(char c, char delimiter) { return (c == ' ' || c == '\t') && c != delimiter; }

// The first control character of a line (any byte below 32 but the tab,
// and 127) as an escaped text, or "" when there is none.
std::string ControlCharacterIn(std::string_view line);

// Splits a line into fields, trimmed of blanks outside quotes. A field is a
// view into the line, or into `unquoted` for a quoted field; the views stay
// valid while both do. Returns false for a quote that is never closed or
// text after a closing quote.
bool SplitCsvLine(std::string_view line, char delimiter, std::vector<std::string_view>& fields,
                  std::string& unquoted);

// The delimiter of a header line: the most frequent of tab, ';' and ','
// outside quotes (',' when none occurs).
char DetectDelimiter(std::string_view header_line);

// A header line past these is no header of logged series, and is refused
// before it is taken apart.
inline constexpr size_t kMaxCsvHeaderBytes = size_t{1} << 20;
inline constexpr size_t kMaxCsvColumns = 65536;

// The header and the data lines of a delimited file: blank lines and lines
// of nothing but empty fields are skipped; each line is checked for control
// characters, quotes and its field count (throwing CsvError).
class CsvDataLines {
 public:
  // The delimiter, when not given, is detected from the header line.
  CsvDataLines(CsvLines& lines, std::optional<char> delimiter);

  // The header's fields; throws for a file without one, and for a header
  // past kMaxCsvHeaderBytes or kMaxCsvColumns.
  std::vector<std::string> Header();
  char delimiter() const { return delimiter_; }

  // The next line of data; its fields are valid until the next call.
  bool Next();
  // The same, but a line without quotes, control characters or a wrong
  // field count is taken apart only as far as its first `needed` fields
  // (lines of nothing but empty fields may then come through).
  bool Next(size_t needed);
  // The next line that is not blank, as it stands, for a reader that reads
  // plain lines (no quotes, no control characters, the header's number of
  // fields) itself and leaves any other line to TakeApart.
  bool NextLine(std::string_view& line);
  // Takes a line apart (checking it); false for a line of nothing but empty fields.
  bool TakeApart(std::string_view line);
  // Takes a plain line apart, for operator[].
  void SplitPlain(std::string_view plain);
  std::string_view operator[](size_t k) const { return fields_[k]; }
  size_t line_number() const { return lines_.line_number(); }
  size_t field_count() const { return field_count_; }

 private:
  struct Sweep;
  Sweep SweepLine(std::string_view line) const;
  void Split(std::string_view line);
  bool SplitFirst(std::string_view line, size_t needed);

  CsvLines& lines_;
  char delimiter_ = ',';
  bool detect_delimiter_ = false;
  std::vector<std::string_view> fields_;
  std::string unquoted_;
  size_t field_count_ = 0;
};

}  // namespace sm
