#include "logdata/csv_record_reader.h"

#include "logdata/csv_date_time.h"

namespace sm {
namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A field of a plain line from `begin`: where it ends (its delimiter or the
// line's end), and its text without the blanks around it. `unusual` tells
// whether it holds a quote or a control character.
std::string_view PlainField(std::string_view line, size_t begin, char delimiter, size_t& end, bool& unusual) {
  end = begin;  // fields are short: a plain loop beats a call of memchr
  unsigned char seen = 0;
  for (; end < line.size() && line[end] != delimiter; ++end) {
    const auto c = static_cast<unsigned char>(line[end]);
    seen |= static_cast<unsigned char>(IsCsvControl(c) | (c == '"'));
  }
  unusual = seen != 0;
  size_t first = begin, last = end;
  while (first < last && IsCsvBlank(line[first], delimiter)) ++first;
  while (last > first && IsCsvBlank(line[last - 1], delimiter)) --last;
  return line.substr(first, last - first);
}

}  // namespace

CsvRecordReader::CsvRecordReader(CsvLines& lines, const CsvLayoutInfo& layout)
    : lines_(lines, layout.delimiter), layout_(layout), date_form_name_(DateFormName(layout.date_form)) {
  lines_.Header();
  roles_.assign(layout.field_count, kOther);
  roles_[layout.date_field] = kDate;
  if (layout.time_field) roles_[*layout.time_field] = kClock;
  for (size_t c = 0; c < layout.series_fields.size(); ++c) roles_[layout.series_fields[c]] = static_cast<int>(c);
  values_.resize(layout.series_fields.size());
  present_.resize(layout.series_fields.size());
}

const CsvDataLines& CsvRecordReader::fields() {
  if (!plain_.empty()) lines_.SplitPlain(plain_);
  plain_ = {};
  return lines_;
}

bool CsvRecordReader::Next() {
  std::string_view line;
  while (lines_.NextLine(line)) {
    no_values_.fill(0);
    const Walk walk = ReadPlain(line);
    if (walk == Walk::kRead) {
      plain_ = line;
      return true;
    }
    plain_ = {};
    no_values_.fill(0);
    if (walk == Walk::kNotPlain && lines_.TakeApart(line)) {
      ReadFields();
      return true;
    }
  }
  return false;
}

void CsvRecordReader::SetTime(std::string_view date_text, std::string_view clock_text) {
  const bool separate = layout_.time_field.has_value();
  std::optional<CsvDateTime> dt = ParseCsvDateTime(date_text, layout_.date_form);
  if (!dt || (separate && dt->has_time))
    throw CsvError(line(), "bad date " + Quoted(date_text) + " (" + date_form_name_ + ")");
  if (separate) {
    std::optional<LogMillis> clock = ParseCsvTimeOfDay(clock_text);
    if (!clock) throw CsvError(line(), "bad time " + Quoted(clock_text) + " (hh:mm or hh:mm:ss)");
    dt->time += *clock;
  }
  time_ = dt->time;
  has_offset_ = dt->has_offset;
}

bool CsvRecordReader::SetValue(size_t series, std::string_view text) {
  double value = 0;
  // Our export writes nothing but an empty field for no value.
  const int kind = layout_.export_layout ? (text.empty() ? 0 : -1) : NoValueKind(text);
  const bool none = kind >= 0;
  if (none) ++no_values_[static_cast<size_t>(kind)];
  const bool good = none || ParseCsvValue(text, layout_.series_decimals[series], buffer_, value);
  values_[series] = value;
  present_[series] = none ? 0 : 1;
  return good;
}

void CsvRecordReader::ReadFields() {
  SetTime(lines_[layout_.date_field], layout_.time_field ? lines_[*layout_.time_field] : std::string_view());
  for (size_t c = 0; c < layout_.series_fields.size(); ++c) {
    const std::string_view v = lines_[layout_.series_fields[c]];
    if (!SetValue(c, v)) throw BadNumber(c, v);
  }
}

// One walk along the line, which takes most values as it passes them and
// finds out on the way whether the line is plain: no quotes, no control
// characters, the header's number of fields. Only a plain line is read
// here; the time is checked before the values, as ReadFields does.
CsvRecordReader::Walk CsvRecordReader::ReadPlain(std::string_view line) {
  const char delimiter = layout_.delimiter;
  std::string_view date_text, clock_text, bad;
  size_t bad_series = 0;
  bool any_bad = false, any_content = false;
  size_t at = 0;
  for (const int role : roles_) {
    if (at > line.size()) return Walk::kNotPlain;  // fewer fields
    if (role >= 0) {
      double value;
      if (size_t n = ReadPlainDecimal(line.substr(at), layout_.series_decimals[static_cast<size_t>(role)], delimiter,
                                      value)) {
        values_[static_cast<size_t>(role)] = value;
        present_[static_cast<size_t>(role)] = 1;
        any_content = true;
        at += n + 1;
        continue;
      }
    }
    size_t end;
    bool unusual;
    const std::string_view field = PlainField(line, at, delimiter, end, unusual);
    if (unusual) return Walk::kNotPlain;
    any_content = any_content || !field.empty();
    at = end + 1;
    if (role == kDate) date_text = field;
    else if (role == kClock) clock_text = field;
    else if (role >= 0 && !SetValue(static_cast<size_t>(role), field) && !any_bad) {
      bad = field;
      bad_series = static_cast<size_t>(role);
      any_bad = true;
    }
  }
  if (at != line.size() + 1) return Walk::kNotPlain;  // more fields
  if (!any_content) return Walk::kEmptyFields;
  SetTime(date_text, clock_text);
  if (any_bad) throw BadNumber(bad_series, bad);
  return Walk::kRead;
}

CsvError CsvRecordReader::BadNumber(size_t series, std::string_view text) const {
  return CsvError(line(), "bad number " + Quoted(text) + " in column " +
                              Quoted(layout_.header[layout_.series_fields[series]]));
}

CsvRead ReadCsvInLayout(std::string_view text, const CsvLayoutInfo& layout) {
  CsvRead read;
  CsvTable& t = read.table;
  t.layout = CsvLayout::Export;
  t.names = layout.series_names;
  CsvLineCursor lines(text);
  CsvRecordReader records(lines, layout);
  bool any_utc = false;
  while (records.Next()) {
    t.times.push_back(records.time());
    t.lines.push_back(records.line());
    read.utc_rows.push_back(records.has_offset() ? 1 : 0);
    any_utc = any_utc || records.has_offset();
    t.values.insert(t.values.end(), records.values().begin(), records.values().end());
    t.present.insert(t.present.end(), records.present().begin(), records.present().end());
  }
  if (!any_utc) read.utc_rows.clear();
  return read;
}

}  // namespace sm
