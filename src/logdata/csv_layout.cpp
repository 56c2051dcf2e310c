#include "logdata/csv_layout.h"

#include <bit>
#include <unordered_set>

#include "core/text.h"
#include "logdata/csv_date_time.h"
#include "logdata/csv_text.h"

namespace sm {
namespace {

constexpr size_t kMaxSeriesNameBytes = 255;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// What the first pass learns of one column.
struct ColumnScan {
  bool any_value = false;
  bool any_number = false;
  unsigned first_forms = 0;  // date forms the first value reads in
  unsigned forms = 0;        // forms every value that reads as a date fits
  bool any_time = false;     // a date carried a time of day
  bool first_is_clock = false;
};

// Letters only, lower case: "Date (UTC)" -> "dateutc".
std::string Letters(std::string_view name) {
  std::string out;
  for (char c : name)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out += static_cast<char>(c | 0x20);
  return out;
}

bool IsTimeName(std::string_view name) {
  static constexpr std::string_view kNames[] = {"time", "datetime", "day", "ts", "zeit", "zeitpunkt", "tag"};
  static constexpr std::string_view kPrefixes[] = {"date", "timestamp", "datum", "zeitstempel"};
  const std::string letters = Letters(name);
  for (std::string_view n : kNames)
    if (letters == n) return true;
  for (std::string_view p : kPrefixes)
    if (letters.starts_with(p)) return true;
  return false;
}

bool ParseValue(const std::string& text, char decimal, std::string& buffer, double& value) {
  if (decimal == '.') return ParseCsvNumber(text, value);
  if (text.find('.') != std::string::npos) return false;
  buffer = text;
  for (char& c : buffer)
    if (c == ',') c = '.';
  return ParseCsvNumber(buffer, value);
}

// Reads the non-blank lines after the header, checking each for control
// characters and its field count.
class DataLines {
 public:
  DataLines(std::string_view text, char delimiter) : cursor_(text), delimiter_(delimiter) {}

  // The header's fields; throws for a file without one.
  std::vector<std::string> Header() {
    std::string_view line;
    while (cursor_.Next(line))
      if (!IsBlankLine(line)) {
        Split(line);
        field_count_ = count_;
        return {fields_.begin(), fields_.begin() + static_cast<ptrdiff_t>(count_)};
      }
    throw CsvError(1, "empty file");
  }

  // The next line of data (lines of nothing but empty fields are skipped).
  bool Next() {
    std::string_view line;
    while (cursor_.Next(line)) {
      if (IsBlankLine(line)) continue;
      Split(line);
      bool all_empty = true;
      for (size_t k = 0; k < count_; ++k) all_empty = all_empty && fields_[k].empty();
      if (all_empty) continue;
      if (count_ != field_count_)
        throw CsvError(line_number(), "expected " + std::to_string(field_count_) + " fields, found " +
                                          std::to_string(count_));
      return true;
    }
    return false;
  }

  const std::string& operator[](size_t k) const { return fields_[k]; }
  size_t line_number() const { return cursor_.line_number(); }

 private:
  void Split(std::string_view line) {
    std::string control = ControlCharacterIn(line);
    if (!control.empty()) throw CsvError(line_number(), "control character " + control + " in the line");
    if (!SplitCsvLine(line, delimiter_, fields_, count_)) throw CsvError(line_number(), "unclosed quote");
  }

  CsvLineCursor cursor_;
  char delimiter_;
  std::vector<std::string> fields_;
  size_t count_ = 0, field_count_ = 0;
};

std::vector<ColumnScan> ScanColumns(std::string_view text, const CsvLayoutInfo& layout, unsigned allowed_forms) {
  DataLines lines(text, layout.delimiter);
  lines.Header();
  std::vector<ColumnScan> scans(layout.field_count);
  std::string buffer;
  while (lines.Next()) {
    for (size_t k = 0; k < scans.size(); ++k) {
      const std::string& v = lines[k];
      if (v.empty()) continue;
      ColumnScan& s = scans[k];
      if (!s.any_value) {
        s.any_value = true;
        s.first_forms = s.forms = DateFormsOf(v) & allowed_forms;
        s.first_is_clock = ParseCsvTimeOfDay(v).has_value();
      } else if (s.first_forms) {
        // A value that fits no form is reported by the reading pass.
        if (unsigned f = s.forms & DateFormsOf(v)) s.forms = f;
      }
      if (s.first_forms && !s.any_time) {
        auto dt = ParseCsvDateTime(v, s.forms & -s.forms);
        s.any_time = dt && dt->has_time;
      }
      double value;
      if (!s.any_number) s.any_number = ParseValue(v, layout.decimal, buffer, value);
    }
  }
  return scans;
}

size_t ColumnNamed(const CsvLayoutInfo& layout, const std::string& name) {
  const std::string wanted = Trim(name);
  for (size_t k = 0; k < layout.header.size(); ++k)
    if (IEquals(layout.header[k], wanted)) return k;
  throw CsvError(1, "no column named " + Quoted(wanted));
}

bool IsExportHeader(const std::vector<std::string>& header) {
  return header.size() >= 2 && IEquals(header[0], "DATE") && IEquals(header[1], "TIME");
}

void ChooseTimeColumns(CsvLayoutInfo& layout, const std::vector<ColumnScan>& scans, const CsvLayoutOptions& options) {
  std::optional<size_t> date, clock;
  if (layout.export_layout) {
    date = 0;
    clock = 1;
  } else if (options.date_column) {
    date = ColumnNamed(layout, *options.date_column);
    if (options.time_column) clock = ColumnNamed(layout, *options.time_column);
  } else if (options.time_column) {
    size_t c = ColumnNamed(layout, *options.time_column);
    (scans[c].first_forms || !scans[c].first_is_clock ? date : clock) = c;
  }
  auto first = [&](bool named, auto&& holds) -> std::optional<size_t> {
    for (size_t k = 0; k < scans.size(); ++k)
      if (k != clock && k != date && (!named || IsTimeName(layout.header[k])) && holds(scans[k])) return k;
    return std::nullopt;
  };
  auto holds_dates = [](const ColumnScan& s) { return s.first_forms != 0; };
  if (!date) date = first(true, holds_dates);
  if (!date) date = first(false, holds_dates);
  if (!date) throw CsvError(1, "no column holds dates; name it with --time-column");
  if (!clock && !scans[*date].any_time)
    clock = first(true, [](const ColumnScan& s) { return s.first_is_clock && s.first_forms == 0; });
  layout.date_field = *date;
  layout.time_field = clock;
}

void ChooseDateForm(CsvLayoutInfo& layout, const ColumnScan& scan, const CsvLayoutOptions& options) {
  unsigned forms = scan.forms;
  if (forms == 0) forms = options.date_form.value_or(kIsoDate);  // the reading pass names the bad date
  if (std::popcount(forms) > 1)
    throw CsvError(1, "every date of column " + Quoted(layout.header[layout.date_field]) +
                          " reads as dd/mm/yyyy and as mm/dd/yyyy; say which with --date-format");
  layout.date_form = forms;
  layout.dates_only = !scan.any_time;
}

void ChooseSeries(CsvLayoutInfo& layout, const std::vector<ColumnScan>& scans, const CsvLayoutOptions& options) {
  std::vector<bool> left_out(layout.field_count, false);
  left_out[layout.date_field] = true;
  if (layout.time_field) left_out[*layout.time_field] = true;
  for (const std::string& name : options.skip) left_out[ColumnNamed(layout, name)] = true;
  if (layout.export_layout && layout.field_count > 2 && IEquals(layout.header[2], "SITE")) left_out[2] = true;
  std::unordered_set<std::string> seen;
  for (size_t k = 0; k < layout.field_count; ++k) {
    if (left_out[k]) continue;
    const ColumnScan& s = scans[k];
    if (!s.any_value && layout.header[k].empty()) continue;  // a trailing delimiter's column
    if (!layout.export_layout && s.any_value && !s.any_number) {
      layout.text_columns.push_back(layout.header[k]);
      continue;
    }
    std::string name = SeriesNameOfHeader(layout.header[k], k + 1);
    if (!seen.insert(name).second) throw CsvError(1, "series " + Quoted(name) + " appears twice");
    layout.series_fields.push_back(k);
    layout.series_names.push_back(std::move(name));
  }
  if (layout.series_fields.empty()) throw CsvError(1, "no column holds numbers");
}

std::string Mark(char c) { return c == '\t' ? "tab" : "'" + std::string(1, c) + "'"; }

}  // namespace

std::string SeriesNameOfHeader(std::string_view header, size_t column) {
  std::string name = Trim(header);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '_';
  if (name.empty()) return "Column " + std::to_string(column);
  if (name.size() > kMaxSeriesNameBytes) {
    size_t cut = kMaxSeriesNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    name.resize(cut);
  }
  return name;
}

std::string CsvLayoutInfo::Describe() const {
  std::string form = date_form == kIsoDate ? "ISO 8601" : DateFormName(date_form);
  std::string line = time_field ? "time: columns " + header[date_field] + " and " + header[*time_field] + ", " + form
                                : "time: column " + header[date_field] + ", " + form;
  if (dates_only && !time_field) line += ", dates only";
  line += "; delimiter " + Mark(delimiter) + "; decimal " + Mark(decimal) + "; " +
          std::to_string(series_fields.size()) + " series";
  if (!text_columns.empty()) {
    line += "; " + std::to_string(text_columns.size()) +
            (text_columns.size() == 1 ? " text column left out: " : " text columns left out: ");
    for (size_t k = 0; k < text_columns.size(); ++k) line += (k ? ", " : "") + text_columns[k];
  }
  return line;
}

CsvLayoutInfo DetectCsvLayout(std::string_view text, const CsvLayoutOptions& options) {
  CsvLayoutInfo layout;
  {
    CsvLineCursor cursor(text);
    std::string_view line;
    while (cursor.Next(line) && IsBlankLine(line)) {
    }
    layout.delimiter = options.delimiter.value_or(DetectDelimiter(line));
  }
  layout.decimal = options.decimal.value_or(layout.delimiter == ';' ? ',' : '.');
  layout.header = DataLines(text, layout.delimiter).Header();
  layout.field_count = layout.header.size();
  layout.export_layout = layout.delimiter == ',' && IsExportHeader(layout.header) && !options.time_column &&
                         !options.date_column;
  unsigned allowed = layout.export_layout ? kIsoDate : options.date_form.value_or(kAnyDateForm);
  std::vector<ColumnScan> scans = ScanColumns(text, layout, allowed);
  ChooseTimeColumns(layout, scans, options);
  ChooseDateForm(layout, scans[layout.date_field], options);
  ChooseSeries(layout, scans, options);
  return layout;
}

CsvRead ReadCsvInLayout(std::string_view text, const CsvLayoutInfo& layout) {
  CsvRead read;
  CsvTable& t = read.table;
  t.layout = CsvLayout::Export;
  t.names = layout.series_names;
  const bool separate = layout.time_field.has_value();
  const std::string date_form = DateFormName(layout.date_form);
  DataLines lines(text, layout.delimiter);
  lines.Header();
  std::string buffer;
  bool any_utc = false;
  while (lines.Next()) {
    const size_t line = lines.line_number();
    const std::string& date_text = lines[layout.date_field];
    std::optional<CsvDateTime> dt = ParseCsvDateTime(date_text, layout.date_form);
    if (!dt || (separate && dt->has_time))
      throw CsvError(line, "bad date " + Quoted(date_text) + " (" + date_form + ")");
    if (separate) {
      const std::string& clock_text = lines[*layout.time_field];
      std::optional<LogMillis> clock = ParseCsvTimeOfDay(clock_text);
      if (!clock) throw CsvError(line, "bad time " + Quoted(clock_text) + " (hh:mm or hh:mm:ss)");
      dt->time += *clock;
    }
    t.times.push_back(dt->time);
    t.lines.push_back(line);
    read.utc_rows.push_back(dt->has_offset ? 1 : 0);
    any_utc = any_utc || dt->has_offset;
    for (size_t k : layout.series_fields) {
      const std::string& v = lines[k];
      double value = 0;
      if (!v.empty() && !ParseValue(v, layout.decimal, buffer, value))
        throw CsvError(line, "bad number " + Quoted(v));
      t.values.push_back(value);
      t.present.push_back(v.empty() ? 0 : 1);
    }
  }
  if (!any_utc) read.utc_rows.clear();
  return read;
}

}  // namespace sm
