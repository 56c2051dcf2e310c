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

// One pane: its series, and whether they are told apart by left and right
// axes (no unit known) or share the left axis (one unit).
struct Pane {
  std::string units;
  std::vector<const SeriesDescription*> series;
  bool by_axes = false;
};

std::vector<Pane> PanesFor(const std::vector<const SeriesDescription*>& series) {
  std::vector<Pane> panes;
  for (const SeriesDescription* s : series) {
    const std::string units = ListSafe(s->units);
    // A series without a unit may have any scale: two such share a pane, one
    // on each axis; series of one unit share the left axis, four at most.
    auto fits = [&](const Pane& p) {
      if (units.empty()) return p.by_axes && p.series.size() < 2;
      return !p.by_axes && p.units == units && p.series.size() < kMaxSeriesPerPane;
    };
    auto pane = std::find_if(panes.begin(), panes.end(), fits);
    if (pane == panes.end()) pane = panes.insert(panes.end(), Pane{units, {}, units.empty()});
    pane->series.push_back(s);
  }
  return panes;
}

std::string PaneParameters(const Pane& p, int height) {
  auto title = [](const SeriesDescription* s) { return ListSafe(s->name); };
  std::string left, right = "NoTitle";
  if (p.by_axes) {
    left = title(p.series[0]);
    if (p.series.size() > 1) right = title(p.series[1]);
  } else {
    // Several lines of one unit: the legend names them, the axis its unit.
    left = p.series.size() == 1 ? title(p.series[0]) : "NoTitle";
  }
  return left + "," + p.units + "," + right + ",," + std::to_string(height);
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
    std::vector<std::string> names;
    for (const SeriesDescription* s : pane.series) names.push_back(s->name);
    const std::string key = "Pane" + std::to_string(ini.Keys(view).size() + 1);
    ini.WriteString(view, key, PaneParameters(pane, 100) + "(" + JoinText(names, ",") + ")");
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
  std::set<std::string> charted;
  for (const std::string& view : ListOf(ini.ReadString(airspace, "Charts")))
    for (const std::string& key : ini.Keys(view)) {
      const std::string value = ini.ReadString(view, key);
      const size_t open = value.find('(');
      if (open == std::string::npos) continue;
      for (const std::string& name : ListOf(value.substr(open + 1, value.size() - open - 2)))
        charted.insert(ToUpperAscii(name));
    }

  std::vector<const SeriesDescription*> to_chart;
  std::vector<const SeriesDescription*> new_columns;
  for (const SeriesDescription& s : catalogue) {
    const bool has_column = std::any_of(columns.begin(), columns.end(), [&](auto& c) { return IEquals(c, s.name); });
    if (has_column && charted.count(ToUpperAscii(s.name))) continue;
    if (!IsExpressionSeriesName(s.name) || (!has_column && columns.size() >= kMaxGeneratedColumns)) {
      change.not_shown.push_back(s.name);
      continue;
    }
    if (!has_column) {
      columns.push_back(s.name);
      new_columns.push_back(&s);
    }
    if (!charted.count(ToUpperAscii(s.name))) {
      to_chart.push_back(&s);
      charted.insert(ToUpperAscii(s.name));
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
  for (const SeriesDescription* s : new_columns)
    if (!ini.ValueExists(kReportColumns, s->name))
      ini.WriteString(kReportColumns, s->name,
                      "@AVE(" + s->name + ")[1," + ListSafe(s->units) + ",Daily mean of " + s->name + "]");
  std::vector<Pane> panes = PanesFor(to_chart);
  for (const Pane& pane : panes)
    for (size_t k = 0; k < pane.series.size(); ++k) {
      const SeriesDescription& s = *pane.series[k];
      if (ini.ValueExists(kChartSeries, s.name)) continue;
      const bool right = pane.by_axes && k == 1;
      ini.WriteString(kChartSeries, s.name,
                      s.name + "[0,1," + (right ? "Right" : "Left") + "," +
                          std::to_string(kPaneColours[k % std::size(kPaneColours)]) + "]");
    }
  AddPanes(ini, airspace, panes);
  change.airspace = airspace;
  return change;
}

}  // namespace sm
