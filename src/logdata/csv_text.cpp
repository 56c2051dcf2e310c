#include "logdata/csv_text.h"

#include "core/text.h"

namespace sm {

CsvLineCursor::CsvLineCursor(std::string_view text) : rest_(text) {
  if (rest_.substr(0, 3) == "\xEF\xBB\xBF") rest_.remove_prefix(3);
}

bool CsvLineCursor::Next(std::string_view& line) {
  if (rest_.empty()) return false;
  size_t lf = rest_.find('\n');
  line = rest_.substr(0, lf);
  rest_.remove_prefix(lf == std::string_view::npos ? rest_.size() : lf + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  ++line_number_;
  return true;
}

bool IsBlankLine(std::string_view line) {
  for (char c : line)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

std::string ControlCharacterIn(std::string_view line) {
  for (unsigned char c : line)
    if ((c < 0x20 && c != '\t') || c == 0x7f) return EscapeControls(std::string(1, static_cast<char>(c)));
  return "";
}

namespace {

bool IsBlank(char c, char delimiter) { return (c == ' ' || c == '\t') && c != delimiter; }

}  // namespace

bool SplitCsvLine(std::string_view line, char delimiter, std::vector<std::string>& fields, size_t& count) {
  count = 0;
  size_t k = 0;
  for (;;) {
    if (count == fields.size()) fields.emplace_back();
    std::string& field = fields[count++];
    field.clear();
    while (k < line.size() && IsBlank(line[k], delimiter)) ++k;
    if (k < line.size() && line[k] == '"') {
      for (++k;; ++k) {
        if (k >= line.size()) return false;
        if (line[k] != '"') {
          field += line[k];
        } else if (k + 1 < line.size() && line[k + 1] == '"') {
          field += '"';
          ++k;
        } else {
          break;
        }
      }
      ++k;
      while (k < line.size() && IsBlank(line[k], delimiter)) ++k;
      if (k < line.size() && line[k] != delimiter) return false;
    } else {
      size_t end = line.find(delimiter, k);
      if (end == std::string_view::npos) end = line.size();
      size_t last = end;
      while (last > k && IsBlank(line[last - 1], delimiter)) --last;
      field.assign(line.substr(k, last - k));
      k = end;
    }
    if (k >= line.size()) return true;
    ++k;  // the delimiter
  }
}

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

}  // namespace sm
