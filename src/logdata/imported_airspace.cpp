#include "logdata/imported_airspace.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "core/text.h"

namespace sm {
namespace {

constexpr const char* kAirspaces = "Airspaces";
constexpr const char* kReportColumns = "Report Columns";
constexpr const char* kChartSeries = "Chart Series";
constexpr const char* kViewPrefix = "Chart ";
// Blue, red, green, purple, olive, teal, black: told apart in one pane.
constexpr int kPaneColours[] = {14, 10, 4, 1, 5, 3, 11};

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsNameChar(char c) { return IsLetter(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'; }

// Units and names end up inside lists split at "," and brackets: those
// characters would cut them, so they become blanks (one for a run).
std::string ListSafe(std::string_view text) {
  std::string out;
  for (char c : text) {
    const bool cut = c == ',' || c == '(' || c == ')' || c == '[' || c == ']' || c == '=' ||
                     static_cast<unsigned char>(c) < 0x20 || c == ' ';
    if (!cut) out += c;
    else if (!out.empty() && out.back() != ' ') out += ' ';
  }
  return Trim(out);
}

std::vector<std::string> ListOf(const std::string& text) {
  std::vector<std::string> items;
  if (Trim(text).empty()) return items;
  for (const std::string& item : SplitText(text, ','))
    if (!Trim(item).empty()) items.push_back(Trim(item));
  return items;
}

// The airspace section marked as generated, or empty; `any` tells whether
// the site has an airspace at all.
std::string GeneratedAirspace(const IniFile& ini, bool& any) {
  any = false;
  for (const auto& [key, value] : ini.Values(kAirspaces)) {
    const std::string name = Trim(RemoveBracketed(value, false));
    if (name.empty()) continue;
    any = true;
    if (ini.ReadBool(name, kGeneratedKey, false)) return name;
  }
  return {};
}

// A name for the new airspace that no other section of site.ini has.
std::string NewAirspaceName(const IniFile& ini, const std::string& site_name) {
  std::string name = ListSafe(site_name);
  if (name.empty()) name = "Airspace";
  std::string tried = name;
  for (int n = 2; ini.SectionExists(tried) || IEquals(tried, kAirspaces) || IEquals(tried, "Site"); ++n)
    tried = name + " " + std::to_string(n);
  return tried;
}

// One pane: up to two units, the first on the left axis and the second on
// the right, each axis drawing the series of its unit.
struct Pane {
  struct Axis {
    std::string units;
    std::vector<const SeriesDescription*> series;
  };
  std::vector<Axis> axes;         // left, then right
  std::vector<std::string> keys;  // the chart lines, as [Chart Series] names them, axis by axis

  size_t SeriesCount() const {
    size_t n = 0;
    for (const Axis& a : axes) n += a.series.size();
    return n;
  }
};

// Series of one unit share a pane and its left axis (four at most); a pane
// takes a second unit on its right axis while it has room. A series without
// a unit may have any scale: it shares its pane with nothing, as a guess
// would put a temperature beside a rain gauge.
std::vector<Pane> PanesFor(const std::vector<const SeriesDescription*>& series) {
  std::vector<Pane::Axis> groups;
  for (const SeriesDescription* s : series) {
    const std::string units = ListSafe(s->units);
    auto group = std::find_if(groups.begin(), groups.end(), [&](const Pane::Axis& g) {
      return !units.empty() && g.units == units && g.series.size() < kMaxSeriesPerPane;
    });
    if (group == groups.end()) group = groups.insert(groups.end(), Pane::Axis{units, {}});
    group->series.push_back(s);
  }
  std::vector<Pane> panes;
  for (Pane::Axis& g : groups) {
    const bool fits = !panes.empty() && !g.units.empty() && panes.back().axes.size() == 1 &&
                      !panes.back().axes[0].units.empty() &&
                      panes.back().SeriesCount() + g.series.size() <= kMaxSeriesPerPane;
    if (fits) panes.back().axes.push_back(std::move(g));
    else panes.push_back(Pane{{std::move(g)}, {}});
  }
  return panes;
}

std::string PaneParameters(const Pane& p, int height) {
  // One line: the axis names it; several: the legend names them, the axis its unit.
  auto title = [](const Pane::Axis& a) { return a.series.size() == 1 ? ListSafe(a.series[0]->name) : "NoTitle"; };
  const Pane::Axis& left = p.axes[0];
  std::string right = "NoTitle,";
  if (p.axes.size() > 1) right = title(p.axes[1]) + "," + p.axes[1].units;
  return title(left) + "," + left.units + "," + right + "," + std::to_string(height);
}

// The name a column or chart line is shown by: its key up to the first "_".
std::string ShortName(const std::string& key) { return key.substr(0, key.find('_')); }

// A series' name without its "_", each letter after one raised: "temp_max"
// gives "tempMax", so its short name is the whole of it.
std::string Joined(const std::string& name) {
  std::string out;
  bool raise = false;
  for (char c : name) {
    if (c == '_') {
      raise = true;
      continue;
    }
    out += raise ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    raise = false;
  }
  return out.empty() ? "Series" : out;
}

// Keys whose short names must differ: the report header, the legend, batch
// files and model files know a column or line by its short name alone.
class DistinctKeys {
 public:
  void Take(const std::string& key) { taken_.insert(ToUpperAscii(ShortName(key))); }
  // The series' own name when its short name is the whole name and free,
  // else the joined name, numbered while its short name is taken.
  std::string For(const std::string& name) {
    const std::string base = name.find('_') == std::string::npos ? name : Joined(name);
    std::string key = base;
    for (int n = 2; taken_.count(ToUpperAscii(key)); ++n) key = base + std::to_string(n);
    Take(key);
    return key;
  }

 private:
  std::set<std::string> taken_;
};

// The series a generated definition reads: "X" of "@AVE(X)[...]" or
// "X[...]"; empty for anything else.
std::string SeriesOfDefinition(const std::string& definition) {
  std::string expression = Trim(RemoveBracketed(definition, true));
  if (expression.size() > 6 && IStartsWith(expression, "@AVE(") && expression.back() == ')')
    expression = expression.substr(5, expression.size() - 6);
  return IsExpressionSeriesName(expression) ? expression : std::string();
}

// The series (upper case) that the keys stand for: the one a generated
// definition in `section` reads, else (a definition the user changed) the
// series the key is named after.
std::set<std::string> SeriesOfKeys(const IniFile& ini, const char* section, const std::vector<std::string>& keys) {
  std::set<std::string> series;
  for (const std::string& key : keys) {
    const std::string read = SeriesOfDefinition(ini.ReadString(section, key));
    series.insert(ToUpperAscii(read.empty() ? key : read));
  }
  return series;
}

int ViewNumber(const std::string& view) {
  if (view.size() <= std::string_view(kViewPrefix).size() || !view.starts_with(kViewPrefix)) return 0;
  long long n = 0;
  return TryParseInt(view.substr(std::string_view(kViewPrefix).size()), n) ? static_cast<int>(n) : 0;
}

// Adds the panes to the airspace's chart views: into its last generated view
// while it has room, then into new views "Chart <n>". Pane heights are shared
// out anew in each view that changes.
void AddPanes(IniFile& ini, const std::string& airspace, const std::vector<Pane>& panes) {
  std::vector<std::string> views = ListOf(ini.ReadString(airspace, "Charts"));
  int last_number = 0;
  for (const std::string& v : views) last_number = std::max(last_number, ViewNumber(v));
  std::string view = last_number > 0 ? kViewPrefix + std::to_string(last_number) : "";
  std::vector<std::string> touched;
  for (const Pane& pane : panes) {
    if (view.empty() || ini.Keys(view).size() >= kMaxPanesPerView) {
      view = kViewPrefix + std::to_string(++last_number);
      views.push_back(view);
    }
    const std::string key = "Pane" + std::to_string(ini.Keys(view).size() + 1);
    ini.WriteString(view, key, PaneParameters(pane, 100) + "(" + JoinText(pane.keys, ",") + ")");
    if (std::find(touched.begin(), touched.end(), view) == touched.end()) touched.push_back(view);
  }
  // Every pane of a view gets an equal share of its height.
  for (const std::string& v : touched) {
    const std::vector<std::string> keys = ini.Keys(v);
    const std::string height = std::to_string(100 / static_cast<int>(keys.size()));
    for (const std::string& key : keys) {
      std::string value = ini.ReadString(v, key);
      const size_t open = value.find('(');
      std::vector<std::string> fields = SplitText(value.substr(0, open), ',');
      if (fields.size() < 5) continue;  // a pane the user wrote some other way
      fields[4] = height;
      ini.WriteString(v, key, JoinText(fields, ",") + value.substr(open));
    }
  }
  ini.WriteString(airspace, "Charts", JoinText(views, ","));
}

}  // namespace

bool IsExpressionSeriesName(const std::string& name) {
  if (name.empty() || !IsLetter(name[0])) return false;
  if (!std::all_of(name.begin(), name.end(), IsNameChar)) return false;
  return !IEquals(name, "NumDays") && !IEquals(name, "Interval");
}

ImportedAirspaceChange UpdateImportedAirspace(IniFile& ini, const std::string& site_name,
                                              const std::vector<SeriesDescription>& catalogue) {
  ImportedAirspaceChange change;
  bool any_airspace = false;
  std::string airspace = GeneratedAirspace(ini, any_airspace);
  if (airspace.empty() && any_airspace) return change;
  const bool created = airspace.empty();
  if (created) airspace = NewAirspaceName(ini, site_name);

  std::vector<std::string> columns = ListOf(ini.ReadString(airspace, "ReportCols"));
  DistinctKeys column_keys, line_keys;
  for (const std::string& c : columns) column_keys.Take(c);
  const std::set<std::string> with_column = SeriesOfKeys(ini, kReportColumns, columns);
  std::vector<std::string> lines;
  for (const std::string& view : ListOf(ini.ReadString(airspace, "Charts")))
    for (const std::string& key : ini.Keys(view)) {
      const std::string value = ini.ReadString(view, key);
      const size_t open = value.find('(');
      if (open == std::string::npos) continue;
      for (const std::string& line : ListOf(value.substr(open + 1, value.size() - open - 2))) {
        lines.push_back(line);
        line_keys.Take(line);
      }
    }
  std::set<std::string> charted = SeriesOfKeys(ini, kChartSeries, lines);

  std::vector<const SeriesDescription*> to_chart;
  std::vector<std::pair<std::string, const SeriesDescription*>> new_columns;  // key and series
  for (const SeriesDescription& s : catalogue) {
    const std::string upper = ToUpperAscii(s.name);
    const bool has_column = with_column.count(upper) > 0;
    if (has_column && charted.count(upper)) continue;
    if (!IsExpressionSeriesName(s.name) || (!has_column && columns.size() >= kMaxGeneratedColumns)) {
      change.not_shown.push_back(s.name);
      continue;
    }
    if (!has_column) {
      columns.push_back(column_keys.For(s.name));
      new_columns.emplace_back(columns.back(), &s);
    }
    if (!charted.count(upper)) {
      to_chart.push_back(&s);
      charted.insert(upper);
    }
    change.added.push_back(s.name);
  }
  if (!change.Changed()) return change;

  if (created) {
    const size_t number = ini.Keys(kAirspaces).size() + 1;
    ini.WriteString(kAirspaces, "A" + std::to_string(number), airspace);
    ini.WriteBool(airspace, kGeneratedKey, true);
  }
  ini.WriteString(airspace, "ReportCols", JoinText(columns, ","));
  // The column's key is what the header shows; its hint keeps the series' whole name.
  for (const auto& [key, s] : new_columns)
    if (!ini.ValueExists(kReportColumns, key))
      ini.WriteString(kReportColumns, key, "@AVE(" + s->name + ")[1," + ListSafe(s->units) + ",Daily mean of " + s->name + "]");
  std::vector<Pane> panes = PanesFor(to_chart);
  for (Pane& pane : panes) {
    size_t colour = 0;
    for (size_t a = 0; a < pane.axes.size(); ++a)
      for (const SeriesDescription* s : pane.axes[a].series) {
        pane.keys.push_back(line_keys.For(s->name));
        const int colour_index = kPaneColours[colour++ % std::size(kPaneColours)];
        if (ini.ValueExists(kChartSeries, pane.keys.back())) continue;
        ini.WriteString(kChartSeries, pane.keys.back(),
                        s->name + "[0,1," + (a == 1 ? "Right" : "Left") + "," + std::to_string(colour_index) + "]");
      }
  }
  AddPanes(ini, airspace, panes);
  change.airspace = airspace;
  return change;
}

}  // namespace sm
