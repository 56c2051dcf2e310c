#include "logdata/csv_layout.h"

#include <algorithm>
#include <bit>
#include <unordered_set>

#include "core/text.h"
#include "logdata/csv_date_time.h"
#include "logdata/csv_text.h"

namespace sm {
namespace {

constexpr size_t kMaxSeriesNameBytes = 255;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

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

size_t ColumnNamed(const CsvLayoutInfo& layout, const std::string& name) {
  const std::string wanted = Trim(name);
  for (size_t k = 0; k < layout.header.size(); ++k)
    if (IEquals(layout.header[k], wanted)) return k;
  throw CsvError(1, "no column named " + Quoted(wanted));
}

bool IsExportHeader(const std::vector<std::string>& header) {
  return header.size() >= 2 && IEquals(header[0], "DATE") && IEquals(header[1], "TIME");
}

void ChooseTimeColumns(CsvLayoutInfo& layout, const std::vector<CsvColumnScan>& scans, const CsvLayoutOptions& options) {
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
  auto holds_dates = [](const CsvColumnScan& s) { return s.first_forms != 0; };
  if (!date) date = first(true, holds_dates);
  if (!date) date = first(false, holds_dates);
  if (!date) throw CsvError(1, "no column holds dates; name it with --time-column");
  // Beside dates without a time: a column named as a time whose first value
  // is a time of day, else one whose values all are, whatever its name.
  if (!clock && !scans[*date].any_time)
    clock = first(true, [](const CsvColumnScan& s) { return s.first_is_clock && s.first_forms == 0; });
  if (!clock && !scans[*date].any_time)
    clock = first(false, [](const CsvColumnScan& s) { return s.all_clock && s.first_forms == 0; });
  layout.date_field = *date;
  layout.time_field = clock;
}

void ChooseDateForm(CsvLayoutInfo& layout, const CsvColumnScan& scan, const CsvLayoutOptions& options) {
  unsigned forms = scan.forms;
  if (forms == 0) forms = options.date_form.value_or(kIsoDate);  // the reading pass names the bad date
  if (std::popcount(forms) > 1)
    throw CsvError(1, "every date of column " + Quoted(layout.header[layout.date_field]) +
                          " reads as dd/mm/yyyy and as mm/dd/yyyy; say which with --date-format");
  layout.date_form = forms;
  layout.dates_only = !scan.any_time;
}

// The decimal mark a column's values tell: the one given, else a comma
// where a value with a comma reads as a number and a comma may be one, a
// point where one with a point does (or a comma cannot be the mark).
// Nothing for a column of whole numbers, which read alike in either.
std::optional<char> DecimalOf(const CsvColumnScan& s, const CsvLayoutOptions& options, bool comma_possible) {
  if (options.decimal) return *options.decimal;
  if (!comma_possible) return '.';
  if (s.comma_number) return ',';
  if (s.point_told) return '.';
  return std::nullopt;
}

// The marks of the series: as told, the others that of most series (as
// the delimiter suggests when as many tell each).
void ChooseDecimals(CsvLayoutInfo& layout, const std::vector<std::optional<char>>& told, bool comma_possible) {
  const auto commas = std::count(told.begin(), told.end(), std::optional<char>(','));
  const auto points = std::count(told.begin(), told.end(), std::optional<char>('.'));
  layout.decimal = commas > points ? ',' : points > commas ? '.' : comma_possible ? ',' : '.';
  for (const std::optional<char>& mark : told) layout.series_decimals.push_back(mark.value_or(layout.decimal));
}

void ChooseSeries(CsvLayoutInfo& layout, const std::vector<CsvColumnScan>& scans, const CsvLayoutOptions& options,
                  bool comma_possible) {
  std::vector<bool> left_out(layout.field_count, false);
  left_out[layout.date_field] = true;
  if (layout.time_field) left_out[*layout.time_field] = true;
  for (const std::string& name : options.skip) left_out[ColumnNamed(layout, name)] = true;
  if (layout.export_layout && layout.field_count > 2 && IEquals(layout.header[2], "SITE")) left_out[2] = true;
  std::unordered_set<std::string> seen;
  std::vector<std::optional<char>> told;
  for (size_t k = 0; k < layout.field_count; ++k) {
    if (left_out[k]) continue;
    const CsvColumnScan& s = scans[k];
    if (!s.any_value && layout.header[k].empty()) continue;  // a trailing delimiter's column
    if (!layout.export_layout && !s.any_value) {
      layout.empty_columns.push_back(layout.header[k]);
      continue;
    }
    if (!layout.export_layout && !s.any_number()) {
      layout.text_columns.push_back(layout.header[k]);
      continue;
    }
    std::string name = SeriesNameOfHeader(layout.header[k], k + 1);
    if (!seen.insert(name).second) throw CsvError(1, "series " + Quoted(name) + " appears twice");
    layout.series_fields.push_back(k);
    layout.series_names.push_back(std::move(name));
    told.push_back(DecimalOf(s, options, comma_possible));
  }
  if (layout.series_fields.empty()) throw CsvError(1, "no column holds numbers");
  ChooseDecimals(layout, told, comma_possible);
}

std::string Listed(const std::vector<std::string>& names) {
  std::string list;
  for (size_t k = 0; k < names.size(); ++k) list += (k ? ", " : "") + names[k];
  return list;
}

bool IsSeries(const CsvLayoutInfo& layout, size_t field) {  // series_fields ascend
  return std::binary_search(layout.series_fields.begin(), layout.series_fields.end(), field);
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
  line += "; delimiter " + Mark(delimiter) + "; decimal " + Mark(decimal);
  std::vector<std::string> other_mark;
  for (size_t k = 0; k < series_decimals.size(); ++k)
    if (series_decimals[k] != decimal) other_mark.push_back(series_names[k]);
  if (!other_mark.empty()) line += " (" + Mark(decimal == ',' ? '.' : ',') + " in " + Listed(other_mark) + ")";
  line += "; " + std::to_string(series_fields.size()) + " series";
  if (!text_columns.empty())
    line += "; " + std::to_string(text_columns.size()) +
            (text_columns.size() == 1 ? " text column left out: " : " text columns left out: ") + Listed(text_columns);
  return line;
}

CsvLayoutScan::CsvLayoutScan(std::vector<std::string> header, char delimiter, const CsvLayoutOptions& options)
    : options_(options) {
  layout_.header = std::move(header);
  layout_.delimiter = delimiter;
  layout_.field_count = layout_.header.size();
  layout_.export_layout = layout_.delimiter == ',' && IsExportHeader(layout_.header) && !options.time_column &&
                          !options.date_column;
  allowed_forms_ = layout_.export_layout ? kIsoDate : options.date_form.value_or(kAnyDateForm);
  comma_possible_ = !options.decimal && !layout_.export_layout && (layout_.delimiter == ';' || layout_.delimiter == '\t');
  scans_.resize(layout_.field_count);
  needed_ = scans_.size();
}

// Nothing a further value could change: a column of numbers whose decimal
// mark is told (any number tells it where a comma cannot be one) that held
// no date first, or one whose dates settled on one form and carried a time;
// or a column of times of day once the lines that tell one are read.
bool CsvLayoutScan::IsSettled(const CsvColumnScan& s) const {
  if (s.all_clock && lines_added_ >= kClockLines) return true;
  const bool mark_told = s.comma_number || s.point_told;
  return mark_told && (s.first_forms == 0 || ((s.forms & (s.forms - 1)) == 0 && s.any_time));
}

void CsvLayoutScan::Add(const CsvDataLines& lines) {
  const bool clock_lines = lines_added_ < kClockLines;
  for (size_t k = 0; k < needed_; ++k) {
    const std::string_view v = lines[k];
    if (layout_.export_layout ? v.empty() : IsNoValueToken(v)) continue;
    CsvColumnScan& s = scans_[k];
    const bool first = !s.any_value;
    if (first) {
      s.any_value = true;
      s.first_forms = s.forms = DateFormsOf(v) & allowed_forms_;
      s.first_is_clock = s.all_clock = ParseCsvTimeOfDay(v).has_value();
      if (!clock_lines) s.all_clock = false;
    } else if (s.forms & (s.forms - 1)) {  // more than one form left
      // A value that fits no form is reported by the reading pass.
      if (unsigned f = s.forms & DateFormsOf(v)) s.forms = f;
    }
    if (s.first_forms && !s.any_time) {
      auto dt = ParseCsvDateTime(v, s.forms & -s.forms);
      s.any_time = dt && dt->has_time;
    }
    if (!first && s.all_clock && clock_lines) s.all_clock = ParseCsvTimeOfDay(v).has_value();
    double value;
    if (!s.point_told) {
      const bool number = ParseCsvValue(v, options_.decimal.value_or('.'), buffer_, value);
      s.point_number = s.point_number || number;
      s.point_told = number && (!comma_possible_ || v.find('.') != std::string_view::npos);
    }
    if (comma_possible_ && !s.comma_number && v.find(',') != std::string_view::npos)
      s.comma_number = ParseCsvValue(v, ',', buffer_, value);
  }
  ++lines_added_;
  while (needed_ > 0 && IsSettled(scans_[needed_ - 1])) --needed_;
  last_line_ = lines.line_number();
}

size_t CsvLayoutScan::NeededFor(const CsvLayoutInfo& layout) const {
  auto settled = [&](size_t k) {
    const CsvColumnScan& s = scans_[k];
    // A series' value that does not read in its mark makes its line bad.
    if (IsSettled(s) || k == layout.time_field || (s.any_number() && IsSeries(layout, k))) return true;
    // One date form left, and a time seen (or a time column beside, which
    // makes a date with a time a bad date).
    return k == layout.date_field && s.any_value && std::popcount(s.forms) == 1 &&
           (s.any_time || layout.time_field);
  };
  size_t needed = needed_;
  while (needed > 0 && settled(needed - 1)) --needed;
  return needed;
}

CsvLayoutInfo CsvLayoutScan::Layout() const {
  CsvLayoutInfo layout = layout_;
  ChooseTimeColumns(layout, scans_, options_);
  ChooseDateForm(layout, scans_[layout.date_field], options_);
  ChooseSeries(layout, scans_, options_, comma_possible_);
  return layout;
}

CsvLayoutInfo DetectCsvLayout(CsvLines& text, const CsvLayoutOptions& options) {
  CsvDataLines lines(text, options.delimiter);
  std::vector<std::string> header = lines.Header();
  CsvLayoutScan scan(std::move(header), lines.delimiter(), options);
  while (lines.Next(scan.needed())) scan.Add(lines);
  return scan.Layout();
}

CsvLayoutInfo DetectCsvLayout(std::string_view text, const CsvLayoutOptions& options) {
  CsvLineCursor lines(text);
  return DetectCsvLayout(lines, options);
}

}  // namespace sm
