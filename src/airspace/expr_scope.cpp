/*
 * Turns definition text into bound expression trees, holds the data series those trees read, loads
 * those series over a date range and evaluates the trees one day at a time. Build parses a
 * definition, adds each catalogued series it names as a data series, binds the tree to this scope
 * and notes its constants. Load fills the series through LoadRange. After that, EvaluateDays and
 * DaysWithRecords both read the shared RangeLoadState for the day count and interval, so they are
 * only meaningful after a Load. Lookup tables are wrapped on first use and cached by upper-case
 * name.
 */
#include "airspace/expr_scope.h"

#include <algorithm>
#include <stdexcept>

#include "core/text.h"
#include "expr/parser.h"
#include "logdata/range_load.h"
#include "logdata/range_load_state.h"

namespace sm {
namespace {

// Adapts a site table series to TableLookup by forwarding ValueAt; it keeps a reference, so the
// wrapped series must outlive the lookup.
class SmcLookup : public TableLookup {
 public:
  explicit SmcLookup(const TSMCSeries& series) : series_(series) {}
  float ValueAt(double x) const override { return series_.ValueAt(x); }

 private:
  const TSMCSeries& series_;
};

}  // namespace

ExprScope::ExprScope(TSite& site, std::string section, std::string code)
    : site_(site), section_(std::move(section)), code_(ToUpperAscii(code)) {}

ExprScope::~ExprScope() = default;

std::unique_ptr<TExpr> ExprScope::Build(const std::string& text, std::vector<std::string>* missing) {
  TParser parser(*this);
  // The parser receives the code so that names can be resolved for this airspace.
  std::unique_ptr<TExpr> tree = parser.Parse(text, code_);
  // The missing names are handed back before the null check, so a caller still learns them when
  // the text gave no tree.
  if (missing) *missing = parser.MissingNames();
  if (!tree) return nullptr;
  std::vector<std::string> names;
  // Series are added before Bind, so the scope already holds every catalogued series the tree
  // names when the tree is bound against it.
  CollectSeriesNames(*tree, names);
  AddDataSeries(names);
  tree->Bind(*this);
  // The same vector is reused; clearing it keeps series names out of the constant list.
  names.clear();
  CollectConstantNames(*tree, names);
  AddConstants(names);
  return tree;
}

void ExprScope::AddDataSeries(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // DataSeries compares names case-insensitively, so a name repeated in the list or differing
    // only in case adds one series; names the log manager does not index (IndexOf below 0) get
    // none.
    if (DataSeries(name) || site_.log_mgr->IndexOf(name) < 0) continue;
    auto series = std::make_unique<TDataSeries>();
    series->name = name;
    data_series_.push_back(std::move(series));
  }
}

void ExprScope::AddConstants(const std::vector<std::string>& names) {
  // Unlike the series lookup, this comparison is exact, so names differing in case are noted
  // separately.
  for (const std::string& name : names)
    if (std::find(constant_names_.begin(), constant_names_.end(), name) == constant_names_.end())
      constant_names_.push_back(name);
}

void ExprScope::ReleaseData() {
  // Each series and its name stay, so bound trees keep pointing at them; only rows, status and
  // record lags are emptied.
  for (auto& s : data_series_) {
    s->values = {};
    s->status = {};
    s->record_lags = {};
  }
}

void ExprScope::Load(TDateTime& start, TDateTime& end, double day_start, int interval,
                     const std::function<void()>& prepare, const std::string& dump_name) {
  std::vector<TDataSeries*> series;
  for (auto& s : data_series_) series.push_back(s.get());
  RangeRequest request;
  request.series = series;
  request.day_start = day_start;
  request.start = start;
  request.end = end;
  request.interval = interval;
  request.dump_name = dump_name;
  // LoadRange may adjust the request's start and end; they are copied back to the caller's
  // variables below.
  LoadRange(site_.ctx, *site_.log_mgr, request, prepare);
  start = request.start;
  end = request.end;
}

// The full rows are moved out into copies, and each day's slice is assigned back before the trees
// run, so each tree sees a one-day load. Afterwards every series holds only the last day's rows
// and NumDays stays 1, so DaysWithRecords must be called before this.
void ExprScope::EvaluateDays(const std::vector<TExpr*>& trees,
                             const std::function<void(size_t, int, float, bool)>& store,
                             const std::function<void(size_t, const std::string&)>& failed) {
  RangeLoadState& state = RangeLoad(site_.ctx);
  const int days = state.NumDays;
  // The interval is floored at 1 to avoid dividing by zero; for example, 900 s gives 96 rows per
  // day, so day 2 covers rows 192 to 287.
  const size_t rows_per_day = static_cast<size_t>(86400 / std::max(state.Interval, 1));
  struct Copy {
    std::vector<float> values;
    std::vector<uint8_t> status;
  };
  std::vector<Copy> copies;
  for (auto& s : data_series_) copies.push_back({std::move(s->values), std::move(s->status)});
  for (int d = 0; d < days; ++d) {
    const size_t first = static_cast<size_t>(d) * rows_per_day;
    for (size_t i = 0; i < data_series_.size(); ++i) {
      auto day_part = [&](const auto& all, auto& out) {
        // Both ends are clamped to the copy's size, so a series shorter than the range gives a
        // short or empty slice rather than reading past its end.
        size_t begin = std::min(first, all.size()), end = std::min(first + rows_per_day, all.size());
        out.assign(all.begin() + static_cast<std::ptrdiff_t>(begin), all.begin() + static_cast<std::ptrdiff_t>(end));
      };
      day_part(copies[i].values, data_series_[i]->values);
      day_part(copies[i].status, data_series_[i]->status);
    }
    state.NumDays = 1;
    for (size_t t = 0; t < trees.size(); ++t) {
      bool valid = true;
      float value = 0;
      try {
        value = trees[t]->EvalFirst(valid);
      } catch (const std::exception& e) {
        // An empty `failed` callable means the caller wants the first error to propagate.
        if (!failed) throw;
        failed(t, e.what());
        // Value was never assigned by the throwing call, so 0 is stored, marked invalid.
        valid = false;
      }
      store(t, d, value, valid);
    }
  }
  if (days == 0) state.NumDays = 0;
}

// Only names held as data series count; distinct series are checked once each, and a day becomes
// true once any of them has a status byte equal to 1 in that day's rows.
std::vector<bool> ExprScope::DaysWithRecords(const TExpr& tree) {
  const RangeLoadState& state = RangeLoad(site_.ctx);
  const size_t days = static_cast<size_t>(std::max(state.NumDays, 0));
  const size_t rows_per_day = static_cast<size_t>(86400 / std::max(state.Interval, 1));
  std::vector<std::string> names;
  CollectSeriesNames(tree, names);
  std::vector<const TDataSeries*> series;
  for (const std::string& name : names)
    if (const TDataSeries* s = DataSeries(name); s && std::find(series.begin(), series.end(), s) == series.end())
      series.push_back(s);
  // When the tree reads no data series, every day starts and stays true.
  std::vector<bool> logged(days, series.empty());
  for (const TDataSeries* s : series)
    for (size_t d = 0; d < days; ++d) {
      // A day already found logged needs no further series checked.
      if (logged[d]) continue;
      const size_t begin = std::min(d * rows_per_day, s->status.size());
      const size_t end = std::min(begin + rows_per_day, s->status.size());
      logged[d] = std::find(s->status.begin() + static_cast<std::ptrdiff_t>(begin),
                            s->status.begin() + static_cast<std::ptrdiff_t>(end), uint8_t{1}) !=
                  s->status.begin() + static_cast<std::ptrdiff_t>(end);
    }
  return logged;
}

std::optional<std::string> ExprScope::KindOf(const std::string& name) const {
  // Uncatalogued names (index below 0) have no kind.
  int index = site_.log_mgr->IndexOf(name);
  if (index < 0) return std::nullopt;
  return site_.log_mgr->KindOf(index);
}

TDataSeries* ExprScope::DataSeries(const std::string& name) {
  for (auto& s : data_series_)
    if (IEquals(s->name, name)) return s.get();
  return nullptr;
}

// A constant absent from the section reads as "1". The text itself is returned, not the parsed
// number. A value that does not parse throws with the ini path, the section, the name and the
// escaped text.
std::string ExprScope::SiteConstant(const std::string& name) const {
  std::string text = site_.site_ini.ReadString(section_, name, "1");
  double value;
  if (!TryParseDouble(text, value))
    throw std::runtime_error(site_.site_ini.Path() + ": [" + section_ + "] " + name + ": '" + EscapeControls(text) +
                             "' is not a valid floating point value");
  return text;
}

const TableLookup* ExprScope::Table(const std::string& name) const {
  // The cache key is upper-case, so names differing only in case share one lookup. A name with no
  // table is not cached and is searched again on each call.
  std::string key = ToUpperAscii(name);
  if (auto it = tables_.find(key); it != tables_.end()) return it->second.get();
  const TSMCSeries* series = site_.tables.Find(name);
  if (!series) return nullptr;
  return (tables_[key] = std::make_unique<SmcLookup>(*series)).get();
}

// Both of these read the shared load state, so they reflect the last Load as well as EvaluateDays'
// one-day override.
int ExprScope::NumDays() const { return RangeLoad(site_.ctx).NumDays; }

int ExprScope::LoadInterval() const { return RangeLoad(site_.ctx).Interval; }

}  // namespace sm
