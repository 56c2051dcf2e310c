/*
 * Splits delimited text into numbered lines and fields. CsvLines numbers lines from 1, and
 * CsvLineCursor feeds it from one string in memory. CsvDataLines sits on top: Header must come
 * first, as it fixes the delimiter and the field count that every data line is held to. Data lines
 * then come whole or only their leading fields, with a quick split for lines without quotes or
 * control characters. Field views point into the line or into a reused buffer.
 */
#include "logdata/csv_text.h"

#include "core/text.h"
#include "logdata/csv_data.h"

namespace sm {

std::string_view CsvLines::Counted(std::string_view line) {
  // The byte-order mark is looked for only before the first line is counted; a mark on a later
  // line stays in it.
  if (line_number_ == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  ++line_number_;
  return line;
}

CsvLineCursor::CsvLineCursor(std::string_view text) : rest_(text) {}

// An empty rest gives no line, so a text ending in a line feed yields no empty last line, while a
// last line without one is still returned.
bool CsvLineCursor::Next(std::string_view& line) {
  if (rest_.empty()) return false;
  size_t lf = rest_.find('\n');
  line = Counted(rest_.substr(0, lf));
  rest_.remove_prefix(lf == std::string_view::npos ? rest_.size() : lf + 1);
  return true;
}

bool IsBlankLine(std::string_view line) {
  for (char c : line)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

std::string ControlCharacterIn(std::string_view line) {
  // One branch-free sweep first (the compiler makes it vector code): nearly
  // every line has none.
  unsigned char any = 0;
  for (unsigned char c : line) any |= static_cast<unsigned char>(IsCsvControl(c));
  if (!any) return "";
  for (unsigned char c : line)
    if (IsCsvControl(c)) return EscapeControls(std::string(1, static_cast<char>(c)));
  return "";
}

bool SplitCsvLine(std::string_view line, char delimiter, std::vector<std::string_view>& fields,
                  std::string& unquoted) {
  fields.clear();
  size_t used = 0;  // of `unquoted`, which never needs more than the line
  size_t k = 0;
  for (;;) {
    while (k < line.size() && IsCsvBlank(line[k], delimiter)) ++k;
    // A quoted field is copied into `unquoted`, with each doubled quote made one; a missing
    // closing quote, or text other than blanks before the next delimiter, fails the split.
    if (k < line.size() && line[k] == '"') {
      if (used == 0) unquoted.resize(line.size());
      const size_t start = used;
      for (++k;; ++k) {
        if (k >= line.size()) return false;
        if (line[k] != '"') {
          unquoted[used++] = line[k];
        } else if (k + 1 < line.size() && line[k + 1] == '"') {
          unquoted[used++] = '"';
          ++k;
        } else {
          break;
        }
      }
      fields.push_back(std::string_view(unquoted).substr(start, used - start));
      ++k;
      while (k < line.size() && IsCsvBlank(line[k], delimiter)) ++k;
      if (k < line.size() && line[k] != delimiter) return false;
    } else {
      size_t end = k;  // fields are short: a plain loop beats a call of memchr
      while (end < line.size() && line[end] != delimiter) ++end;
      size_t last = end;
      while (last > k && IsCsvBlank(line[last - 1], delimiter)) --last;
      fields.push_back(line.substr(k, last - k));
      k = end;
    }
    // A delimiter at the end gives one more empty field, so "a," splits into "a" and "".
    if (k >= line.size()) return true;
    ++k;  // the delimiter
  }
}

// Delimiters inside quotes are not counted. A tab needs strictly more than both others, and a tie
// or no delimiter gives a comma: "a;b;c,d" has 2 semicolons to 1 comma, so it gives ';'.
char DetectDelimiter(std::string_view header_line) {
  size_t tabs = 0, semicolons = 0, commas = 0;
  bool quoted = false;
  for (char c : header_line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    tabs += c == '\t';
    semicolons += c == ';';
    commas += c == ',';
  }
  if (tabs > semicolons && tabs > commas) return '\t';
  if (semicolons > commas) return ';';
  return ',';
}

CsvDataLines::CsvDataLines(CsvLines& lines, std::optional<char> delimiter)
    : lines_(lines), delimiter_(delimiter.value_or(',')), detect_delimiter_(!delimiter) {}

std::vector<std::string> CsvDataLines::Header() {
  std::string_view line;
  while (lines_.Next(line))
    if (!IsBlankLine(line)) {
      const size_t number = lines_.line_number();
      if (line.size() > kMaxCsvHeaderBytes)
        throw CsvError(number, "the header line is " + std::to_string(line.size()) + " bytes long; at most " +
                                   std::to_string(kMaxCsvHeaderBytes) + " are read");
      if (detect_delimiter_) delimiter_ = DetectDelimiter(line);
      Split(line);
      if (fields_.size() > kMaxCsvColumns)
        throw CsvError(number, "the header has " + std::to_string(fields_.size()) + " columns; at most " +
                                   std::to_string(kMaxCsvColumns) + " are read");
      field_count_ = fields_.size();
      // These are copies, since the views point into a line and a buffer that later lines reuse.
      return {fields_.begin(), fields_.end()};
    }
  throw CsvError(1, "empty file");
}

// What one sweep over a line tells (the compiler makes it vector code).
struct CsvDataLines::Sweep {
  bool unusual = false;  // a quote or a control character
  size_t delimiters = 0;
};

CsvDataLines::Sweep CsvDataLines::SweepLine(std::string_view line) const {
  unsigned char unusual = 0;
  size_t delimiters = 0;
  const auto delimiter = static_cast<unsigned char>(delimiter_);
  for (unsigned char c : line) {
    unusual |= static_cast<unsigned char>(IsCsvControl(c) | (c == '"'));
    delimiters += c == delimiter;
  }
  return {unusual != 0, delimiters};
}

bool CsvDataLines::Next() { return Next(field_count_); }

bool CsvDataLines::Next(size_t needed) {
  std::string_view line;
  while (NextLine(line)) {
    // A line that the quick split refuses is taken apart in full, which throws on a wrong field
    // count; a line of only empty fields is passed over.
    if (needed < field_count_ && SplitFirst(line, needed)) return true;
    if (TakeApart(line)) return true;
  }
  return false;
}

bool CsvDataLines::NextLine(std::string_view& line) {
  while (lines_.Next(line))
    if (!IsBlankLine(line)) return true;
  return false;
}

void CsvDataLines::SplitPlain(std::string_view plain) { SplitCsvLine(plain, delimiter_, fields_, unquoted_); }

bool CsvDataLines::TakeApart(std::string_view line) {
  Split(line);
  bool all_empty = true;
  for (std::string_view f : fields_) all_empty = all_empty && f.empty();
  // A line such as ",,," gives no record instead of a field-count error.
  if (all_empty) return false;
  if (fields_.size() != field_count_)
    throw CsvError(line_number(), "expected " + std::to_string(field_count_) + " fields, found " +
                                      std::to_string(fields_.size()));
  return true;
}

void CsvDataLines::Split(std::string_view line) {
  std::string control = ControlCharacterIn(line);
  if (!control.empty()) throw CsvError(line_number(), "control character " + control + " in the line");
  if (!SplitCsvLine(line, delimiter_, fields_, unquoted_)) throw CsvError(line_number(), "unclosed quote");
}

bool CsvDataLines::SplitFirst(std::string_view line, size_t needed) {
  const Sweep sweep = SweepLine(line);
  if (sweep.unusual || sweep.delimiters + 1 != field_count_) return false;
  size_t end = 0;
  // The loop stops one past the needed-th delimiter: for "a,b,c,d" with needed 2, end is 4 and the
  // split covers "a,b". Callers keep needed below field_count_, so the line has enough delimiters.
  for (size_t seen = 0; seen < needed; ++end) seen += line[end] == delimiter_;
  if (!SplitCsvLine(line.substr(0, end == 0 ? 0 : end - 1), delimiter_, fields_, unquoted_)) return false;
  // Splitting no text still gives one empty field, which needed 0 does not want.
  if (needed == 0) fields_.clear();
  return true;
}

}  // namespace sm
