/*
 * Reads comma-separated text into a CsvTable. Each line is split at every comma into trimmed
 * views. The first non-blank line becomes the header, which fixes the layout, the first value
 * column and the series names. Each later line adds one time, its line number, and one value and
 * presence flag per series, appended row by row. Numbers go through ReadPlainDecimal first and
 * fall back to from_chars. The no-value tokens are indexes into one name table shared by
 * NoValueKind and NoValueKindName. Every error throws CsvError with a 1-based line number.
 */
#include "logdata/csv_data.h"

#include <charconv>
#include <cmath>
#include <unordered_set>

#include "core/formats.h"
#include "core/text.h"
#include "logdata/decimal_value.h"

namespace sm {
namespace {

// Drops every byte up to and including space (0x20) from both ends, so tabs, CR and other control
// bytes go too; an all-blank view becomes empty.
std::string_view TrimView(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Splits at every comma; fields trimmed. Reuses the vector's storage.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  // Each pass takes the text up to the next comma, and the last piece is pushed once no comma is
  // left: "a,,b" gives three fields, a trailing comma gives a final empty field, and an empty line
  // gives one empty field.
  for (;;) {
    size_t comma = line.find(',');
    fields.push_back(TrimView(line.substr(0, comma)));
    if (comma == std::string_view::npos) return;
    line.remove_prefix(comma + 1);
  }
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

LogMillis ParseDate(std::string_view text, size_t line) {
  auto date = TryStrToDate(text, FixedFormats());
  // Whatever TryStrToDate accepts, only a text of exactly ten characters passes.
  if (!date || text.size() != 10) throw CsvError(line, "bad date " + Quoted(text) + " (yyyy-mm-dd)");
  return ToLogMillis(*date);
}

LogMillis ParseTime(std::string_view text, size_t line) {
  auto time = TryStrToTime(text, FixedFormats());
  // On top of TryStrToTime's check, only digits and colons may appear, so a fraction, a blank or a
  // suffix makes the time bad.
  if (!time || text.find_first_not_of("0123456789:") != std::string_view::npos)
    throw CsvError(line, "bad time " + Quoted(text) + " (hh:mm or hh:mm:ss)");
  return ToLogMillis(*time);
}

// Model files have values from index 1 on; exports from index 2, or from index 3 when a SITE
// column follows TIME.
size_t FirstValueField(const CsvTable& t) {
  if (t.layout == CsvLayout::Model) return 1;
  return t.has_site_column ? 3 : 2;
}

CsvTable HeaderOf(const std::vector<std::string_view>& fields) {
  CsvTable t;
  if (!IEquals(fields[0], "Date")) throw CsvError(1, "the header must begin with Date");
  // Export when the second header field matches TIME by IEquals; anything else, including a
  // one-field header, is Model.
  t.layout = fields.size() > 1 && IEquals(fields[1], "TIME") ? CsvLayout::Export : CsvLayout::Model;
  t.has_site_column = t.layout == CsvLayout::Export && fields.size() > 2 && IEquals(fields[2], "SITE");
  // The set compares the exact text of the views, so two names that differ only in letter case
  // both pass.
  std::unordered_set<std::string_view> seen;
  for (size_t k = FirstValueField(t); k < fields.size(); ++k) {
    if (fields[k].empty()) throw CsvError(1, "empty series name in column " + std::to_string(k + 1));
    if (!seen.insert(fields[k]).second) throw CsvError(1, "series " + Quoted(fields[k]) + " appears twice");
    t.names.emplace_back(fields[k]);
  }
  return t;
}

}  // namespace

// A leading '+' is dropped because ReadPlainDecimal takes only '-'; a lone "+" then fails as
// empty. The fast path must take the whole text. Otherwise from_chars must end exactly at the
// text's end, and IsSingleRange then bounds its result.
bool ParseCsvNumber(std::string_view text, double& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  if (ReadPlainDecimal(text, '.', '\0', value) == text.size()) return true;
  // Exponents, more digits, "5." and the like.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && IsSingleRange(value);
}

namespace {

constexpr const char* kNoValueNames[kNoValueKinds] = {"empty", "NA", "N/A", "#N/A", "-", "--", "null", "NaN"};

}  // namespace

// Index 0 stands for the empty field and is matched by emptiness alone, which is why the loop
// starts at 1. No token is longer than four characters, so longer texts are refused at once.
int NoValueKind(std::string_view text) {
  if (text.empty()) return 0;
  if (text.size() > 4) return -1;
  for (size_t k = 1; k < kNoValueKinds; ++k)
    if (IEquals(text, kNoValueNames[k])) return static_cast<int>(k);
  return -1;
}

bool IsNoValueToken(std::string_view text) { return NoValueKind(text) >= 0; }

const char* NoValueKindName(size_t kind) { return kind < kNoValueKinds ? kNoValueNames[kind] : "?"; }

// With a decimal comma, any point makes the text bad, and every comma then becomes a point in
// buffer: "3,5" reads as 3.5, while "1,2,3" becomes "1.2.3" and fails.
bool ParseCsvValue(std::string_view text, char decimal, std::string& buffer, double& value) {
  if (decimal == '.') return ParseCsvNumber(text, value);
  if (text.find('.') != std::string_view::npos) return false;
  buffer.assign(text);
  for (char& c : buffer)
    if (c == ',') c = '.';
  return ParseCsvNumber(buffer, value);
}

CsvTable ParseCsvHeader(std::string_view header_line) {
  std::vector<std::string_view> fields;
  if (!header_line.empty() && header_line.back() == '\r') header_line.remove_suffix(1);
  SplitFields(header_line, fields);
  return HeaderOf(fields);
}

CsvTable ParseCsvData(std::string_view text) {
  std::vector<std::string_view> fields;
  CsvTable t;
  bool have_header = false;
  size_t line_number = 0, first_value = 0, field_count = 0;
  LogMillis first_date = 0;
  // Lines are cut at '\n', and a last line without one is still read. line_number also counts
  // blank lines, so errors name the file's own line.
  while (!text.empty()) {
    size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines, including ones of only spaces or tabs, are skipped anywhere, even before the
    // header.
    if (TrimView(line).empty()) continue;
    // A NUL or other control byte would vanish when the field is trimmed.
    for (unsigned char c : line)
      if ((c < 0x20 && c != '\t') || c == 0x7f)
        throw CsvError(line_number, "control character " + EscapeControls(std::string(1, static_cast<char>(c))) +
                                        " in the line");
    SplitFields(line, fields);
    if (!have_header) {
      t = HeaderOf(fields);
      have_header = true;
      first_value = FirstValueField(t);
      // Every data line must have exactly this many fields: an export with SITE and two series
      // needs 3 + 2 = 5.
      field_count = first_value + t.names.size();
      continue;
    }
    if (fields.size() != field_count)
      throw CsvError(line_number, "expected " + std::to_string(field_count) + " fields, found " +
                                      std::to_string(fields.size()));
    LogMillis time;
    if (t.layout == CsvLayout::Export) {
      // Date and time are parsed separately and added, so each must pass its own check.
      time = ParseDate(fields[0], line_number) + ParseTime(fields[1], line_number);
    } else {
      // Only the first data line's date is parsed. Data line k (from 0) gets first_date + k days,
      // so later date cells are never checked.
      if (t.times.empty()) first_date = ParseDate(fields[0], line_number);
      time = first_date + static_cast<LogMillis>(t.times.size()) * kMillisPerDay;
    }
    t.times.push_back(time);
    t.lines.push_back(line_number);
    for (size_t k = first_value; k < fields.size(); ++k) {
      double value = 0;
      // An empty field is stored as 0 with present 0. Tokens such as "NA" are not recognised here
      // and throw as bad numbers.
      bool given = !fields[k].empty();
      if (given && !ParseCsvNumber(fields[k], value))
        throw CsvError(line_number, "bad number " + Quoted(fields[k]));
      t.values.push_back(value);
      t.present.push_back(given ? 1 : 0);
    }
  }
  if (!have_header) throw CsvError(1, "empty file");
  return t;
}

}  // namespace sm
