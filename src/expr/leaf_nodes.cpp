#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/text.h"
#include "expr/expr.h"
#include "expr/record_spacing.h"
#include "logdata/data_series.h"

namespace sm {

void TExpr::Bind(ExprSource& source) {
  source_ = &source;
  for (auto& a : args) a->Bind(source);
}

void TExpr::Prepare() {
  for (auto& a : args) a->Prepare();
}

int TExpr::RowsPerDay() const {
  const int interval = source_ ? source_->LoadInterval() : 900;
  return interval > 0 ? std::max(1, 86400 / interval) : kRowsPerDay;
}

int TExpr::Rows() const { return source_ ? source_->NumDays() * RowsPerDay() : 0; }

bool TExprAtFunc::IsValid() const {
  if (static_cast<int>(args.size()) < MinArgs()) return false;
  for (const auto& a : args)
    if (!a->IsValid()) return false;
  return true;
}

// Series -------------------------------------------------------------------

void TExprSeries::Bind(ExprSource& source) {
  TExpr::Bind(source);
  series_ = source.DataSeries(name);
}

float TExprSeries::ValueOfRow(int index, bool& valid) const {
  if (!series_ || index < 0 || static_cast<size_t>(index) >= series_->values.size() ||
      static_cast<size_t>(index) >= series_->status.size()) {
    valid = false;
    return 0;
  }
  valid = Holds(series_->status[static_cast<size_t>(index)]);
  return series_->values[static_cast<size_t>(index)];
}

float TExprSeries::EvalFirst(bool& valid) {
  offset_ = series_ ? static_cast<int>(series_->values.size()) - Rows() : 0;
  return ValueOfRow(offset_, valid);
}

float TExprSeries::EvalAt(int row, bool& valid) { return ValueOfRow(offset_ + row, valid); }

void TExprRSeries::Bind(ExprSource& source) {
  TExprSeries::Bind(source);
  // The load then gives what the increments need: where each record lies in
  // its row, and the reading before the first row.
  if (series_) series_->counter = true;
}

namespace {

// The increase a counter measured across an outage, spread evenly over the
// time from the last record before it (at `from`, in rows; row r stands for
// (r - 1, r]) to the record after it (at `to`, in row `to_row`): each row
// takes the part its stretch holds. The last record's row keeps its own
// increase and gains the part after it; rows before the load are left out.
void SpreadOverOutage(std::vector<float>& v, std::vector<uint8_t>& status, double increase, double from, int from_row,
                      double to, int to_row) {
  const double span = to - from;
  for (int r = std::max(from_row, 0); r <= to_row; ++r) {
    const double held = std::max(0.0, std::min(static_cast<double>(r), to) - std::max(r - 1.0, from));
    const double part = increase * held / span;
    const size_t i = static_cast<size_t>(r);
    if (r == from_row) {
      v[i] = static_cast<float>(v[i] + part);
    } else {
      v[i] = static_cast<float>(part);
      if (r < to_row) status[i] = kCounterShare;
    }
  }
}

}  // namespace

void TExprRSeries::Prepare() {
  if (!series_ || series_->prepared) return;
  std::vector<float>& v = series_->values;
  std::vector<uint8_t>& status = series_->status;
  const size_t rows = std::min(v.size(), status.size());
  const std::vector<float>& lags = series_->record_lags;
  // Where a row's record lies, in rows.
  auto place = [&](size_t row) { return static_cast<double>(row) - (row < lags.size() ? lags[row] : 0.0); };
  const double wrap = analog ? 65536.0 : 32768.0;
  // The largest step per row taken as real; a larger one is a glitch and replaced.
  const double most = (wide ? 65536.0 : 990.0) * (analog ? 1 : 20);
  auto step = [&](double from, double to) {
    double d = to - from;
    // A counter that went back wrapped round; a finite d needs whole wraps.
    if (d < 0 && std::isfinite(d)) d += wrap * std::ceil(-d / wrap);
    return d;
  };
  const RecordSpacing spacing = SpacingOfStatus(std::span<const uint8_t>(status.data(), rows));
  // Only rows with a record hold a reading: the others have no increment of
  // their own. The reading before the load (when the load found one) gives
  // the first record its increment; without it that increment is unknown.
  bool have_last = false;
  int last = 0;             // the row of the last record (before the load: negative)
  double last_place = 0;    // where in rows that record lies
  double accepted = 0;      // the last reading whose step was taken as real
  double previous = 0;      // the last reading
  double per_row = 0;       // the increment per row written for the last record
  if (const std::optional<RecordBeforeLoad>& before = series_->record_before) {
    have_last = true;
    last_place = before->position;
    last = static_cast<int>(std::ceil(before->position - 1e-9));
    accepted = previous = before->value;
  }
  for (size_t i = 0; i < rows; ++i) {
    if (status[i] != 1) {
      v[i] = 0;
      continue;
    }
    const double reading = v[i];
    if (!have_last) {
      v[i] = 0;
      accepted = previous = reading;
      have_last = true;
      last = static_cast<int>(i);
      last_place = place(i);
      continue;
    }
    const int gap = static_cast<int>(i) - last;
    const double limit = most * gap;
    // After a glitch the count goes on from the last good reading; a
    // counter that settled at a new level (a reset) goes on from there.
    double d = step(accepted, reading);
    if (!(d <= limit) && previous != accepted && step(previous, reading) <= limit) d = step(previous, reading);
    double share;
    if (d <= limit) {
      accepted = reading;
      share = d / gap;
    } else if (analog) {
      share = per_row;
    } else {
      share = per_row <= most ? 2 * per_row : 0;
    }
    previous = reading;
    // The counter measured the whole increase of an outage: it is spread
    // from the last record's own time, so the days it spans each carry
    // their own use. Within the logger's own spacing the record's row keeps
    // its whole increase.
    if (spacing.Outage(gap))
      SpreadOverOutage(v, status, share * gap, last_place, last, place(i), static_cast<int>(i));
    else
      v[i] = static_cast<float>(share * gap);
    per_row = share;
    last = static_cast<int>(i);
    last_place = place(i);
  }
  for (size_t i = rows; i < v.size(); ++i) v[i] = 0;
  TExpr::Prepare();
  series_->prepared = true;
}

void TExprTableSeries::Bind(ExprSource& source) {
  TExprSeries::Bind(source);
  table_ = source.Table(name);
}

float TExprTableSeries::Mapped(float value) const { return table_ ? table_->ValueAt(value) : value; }

float TExprTableSeries::EvalFirst(bool&) {
  // The first row's status is not looked at; the flag stays as it came.
  bool ignored = true;
  return Mapped(TExprSeries::EvalFirst(ignored));
}

float TExprTableSeries::EvalAt(int row, bool& valid) { return Mapped(TExprSeries::EvalAt(row, valid)); }

// Constants ------------------------------------------------------------------

float TExprFixed::EvalFirst(bool&) {
  std::string text = source_ ? source_->SiteConstant(name) : "1";
  double v;
  if (!TryParseDouble(text, v)) throw std::runtime_error("\"" + text + "\" is not a valid floating point value");
  value = static_cast<float>(v);
  return value;
}

float TExprGlob::EvalFirst(bool&) {
  if (name == "NumDays") return static_cast<float>(source_ ? source_->NumDays() : 0);
  return 900.0f;  // "Interval" is the rows' fixed spacing, not the load's
}

float TExprGlob::EvalAt(int, bool& valid) { return EvalFirst(valid); }

// Name collection -----------------------------------------------------------

void CollectSeriesNames(const TExpr& node, std::vector<std::string>& names) {
  if (auto* s = dynamic_cast<const TExprSeries*>(&node)) names.push_back(s->name);
  for (const auto& a : node.args) CollectSeriesNames(*a, names);
}

void CollectConstantNames(const TExpr& node, std::vector<std::string>& names) {
  auto* f = dynamic_cast<const TExprFixed*>(&node);
  if (f && !dynamic_cast<const TExprGlob*>(&node)) names.push_back(f->name);
  for (const auto& a : node.args) CollectConstantNames(*a, names);
}

}  // namespace sm
