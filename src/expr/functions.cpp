#include "expr/functions.h"

#include <cmath>
#include <cstdint>

#include "core/datetime.h"
#include "expr/record_spacing.h"

namespace sm {
namespace {

// A result that overflowed from finite inputs becomes 0: no NaN or infinity
// leaves a node unless one came in.
float Single(double v, bool inputs_finite = true) {
  float f = static_cast<float>(v);
  return (!std::isfinite(f) && inputs_finite) ? 0.0f : f;
}

bool IsConstantNode(const TExpr& node) { return dynamic_cast<const TExprConst*>(&node) != nullptr; }

// The argument at a row: EvalFirst for row -1, else EvalAt.
float At(TExpr& node, int row, bool& valid) { return row < 0 ? node.EvalFirst(valid) : node.EvalAt(row, valid); }

}  // namespace

std::unique_ptr<TExprAtFunc> CreateFunction(std::string_view name) {
  if (name == "@TOTAL") return std::make_unique<TExprTotal>();
  if (name == "@DAILYTOT") return std::make_unique<TExprDailyTotal>();
  if (name == "@DAILYMEAN") return std::make_unique<TExprDailyMean>();
  if (name == "@COMBINE") return std::make_unique<TExprCombine>();
  if (name == "@AVE") return std::make_unique<TExprAve>();
  if (name == "@MIN") return std::make_unique<TExprMin>();
  if (name == "@MAX") return std::make_unique<TExprMax>();
  if (name == "@RUNTIME") return std::make_unique<TExprRunTime>();
  if (name == "@MULT") return std::make_unique<TExprMult>();
  if (name == "@DIV") return std::make_unique<TExprDiv>();
  if (name == "@MOD") return std::make_unique<TExprMod>();
  if (name == "@SUM" || name == "@PLUS") return std::make_unique<TExprSum>();
  if (name == "@CHANGE") return std::make_unique<TExprChange>();
  if (name == "@NEGCHANGE") return std::make_unique<TExprNegChange>();
  if (name == "@MINUS") return std::make_unique<TExprMinus>();
  if (name == "@POWER") return std::make_unique<TExprPower>();
  if (name == "@LINEAR") return std::make_unique<TExprLinear>();
  return nullptr;
}

// Range aggregates -----------------------------------------------------------

float TExprTotal::EvalAt(int, bool& valid) {
  valid = cache_valid_;
  return cache_;
}

float TExprTotal::EvalFirst(bool& valid) {
  // Each logged value once: a row without a record carries an old reading.
  TExpr& a = *args[0];
  double sum = 0;
  bool any = false;
  const int n = Rows();
  for (int r = 0; r < n; ++r) {
    bool own = true;
    float v = r == 0 ? a.EvalFirst(own) : a.EvalAt(r, own);
    if (!own) continue;
    sum += v;
    any = true;
  }
  if (n == 0) a.EvalFirst(any);
  cache_ = Single(sum, std::isfinite(sum));
  // A range figure stands wherever a row it counted held a value.
  cache_valid_ = valid = any;
  return cache_;
}

float TExprAve::EvalFirst(bool& valid) {
  TExpr& a = *args[0];
  bool ignored = true;
  a.EvalFirst(ignored);
  double sum = 0;
  int count = 0;
  const int n = Rows();
  for (int r = 0; r < n; ++r) {
    valid = true;
    float v = a.EvalAt(r, valid);
    if (valid) {
      sum += v;
      ++count;
    }
  }
  cache_ = Single(sum / std::max(count, 1), std::isfinite(sum));
  cache_valid_ = valid = count > 0 || n == 0;
  return cache_;
}

namespace {

// The least (or greatest) of a's rows that hold a value; 0 and invalid
// when none does. A row without a record is no reading, not a 0.
float Extreme(TExpr& a, int n, bool greatest, bool& valid) {
  bool ignored = true;
  a.EvalFirst(ignored);
  float m = 0;
  bool any = false;
  for (int r = n - 1; r >= 0; --r) {
    bool own = true;
    float v = a.EvalAt(r, own);
    if (own && (!any || (greatest ? v > m : v < m))) m = v;
    any = any || own;
  }
  valid = any;
  return m;
}

}  // namespace

float TExprMin::EvalFirst(bool& valid) {
  cache_ = Extreme(*args[0], Rows(), false, valid);
  cache_valid_ = valid;
  return cache_;
}

float TExprMax::EvalFirst(bool& valid) {
  cache_ = Extreme(*args[0], Rows(), true, valid);
  cache_valid_ = valid;
  return cache_;
}

float TExprRunTime::EvalFirst(bool& valid) {
  TExpr& a = *args[0];
  bool ignored = true;
  a.EvalFirst(ignored);
  // The value is the percentage of the time a record stands for that the
  // device ran. Each record counts once, for the logger's usual spacing:
  // rows without a record carry an old value that was not measured again,
  // and a dead logger measured nothing.
  const double interval = source_ ? source_->LoadInterval() : 900;
  std::vector<int>& rows = record_rows_;
  std::vector<float>& values = record_values_;
  rows.clear();
  values.clear();
  const int n = Rows();
  for (int r = 0; r < n; ++r) {
    bool own = true;
    float v = a.EvalAt(r, own);
    if (!own) continue;
    rows.push_back(r);
    values.push_back(v);
  }
  const double seconds_per_record = SpacingOfRows(rows).rows * interval;
  double seconds = 0;
  for (float v : values)
    if (v > 0) seconds += v * seconds_per_record / 100;
  cache_ = Single(seconds / 3600, std::isfinite(seconds));
  cache_valid_ = valid = !rows.empty() || n == 0;
  return cache_;
}

// Day functions ----------------------------------------------------------------

// A day's figures count the rows that hold a value, each once: a row
// without a record carries the last reading, which was logged once already.
// The day stands when any of its rows holds a value.
float TExprDailyTotal::DayResult(int start, bool first, bool& valid) {
  TExpr& a = *args[0];
  double sum = 0;
  bool any = false;
  for (int r = start, end = start + RowsPerDay(); r < end; ++r) {
    bool own = true;
    float v = first && r == start ? a.EvalFirst(own) : a.EvalAt(r, own);
    if (!own) continue;
    sum += v;
    any = true;
  }
  valid = any;
  return Single(sum, std::isfinite(sum));
}

float TExprDailyMean::DayResult(int start, bool first, bool& valid) {
  TExpr& a = *args[0];
  double sum = 0;
  int count = 0;
  for (int r = start, end = start + RowsPerDay(); r < end; ++r) {
    bool own = true;
    float v = first && r == start ? a.EvalFirst(own) : a.EvalAt(r, own);
    if (own) {
      sum += v;
      ++count;
    }
  }
  valid = count > 0;
  return count ? Single(sum / count, std::isfinite(sum)) : 0.0f;
}

float TExprDailyTotal::EvalFirst(bool& valid) {
  window_start_ = 0;
  window_end_ = RowsPerDay() - 1;
  cache_ = DayResult(0, true, valid);
  cache_valid_ = valid;
  return cache_;
}

float TExprDailyTotal::EvalAt(int row, bool& valid) {
  if (row < window_start_ || row > window_end_) {
    const int per_day = RowsPerDay();
    window_start_ = row / per_day * per_day;
    window_end_ = window_start_ + per_day - 1;
    cache_ = DayResult(window_start_, false, valid);
    cache_valid_ = valid;
  }
  valid = cache_valid_;
  return cache_;
}

// With no argument holding a value there is nothing to combine: no value,
// not a 0 that means would count. Otherwise the caller's flag stays.
float TExprCombine::EvalFirst(bool& valid) {
  double sum = 0;
  int count = 0;
  for (auto& a : args) {
    bool own = true;
    float v = a->EvalFirst(own);
    if (own) {
      sum += v;
      ++count;
    }
  }
  if (count == 0) valid = false;
  return count ? Single(sum / count, std::isfinite(sum)) : 0.0f;
}

float TExprCombine::EvalAt(int row, bool& valid) {
  double sum = 0;
  int count = 0;
  for (auto& a : args) {
    bool own = true;
    float v = a->EvalAt(row, own);
    if (own) {
      sum += v;
      ++count;
    }
  }
  if (count == 0) valid = false;
  return count ? Single(sum / count, std::isfinite(sum)) : 0.0f;
}

// Row-wise arithmetic ----------------------------------------------------------

float TExprMult::Combine(int row, bool& valid) {
  bool finite = true;
  double acc = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    float v = At(*args[i], row, valid);
    finite = finite && std::isfinite(v);
    acc = i == 0 ? v : Apply(static_cast<float>(acc), v);
  }
  return Single(acc, finite);
}

float TExprFixedOperand::Second(int row, bool& valid) { return At(*args[1], row, valid); }

float TExprFixedOperand::EvalFirst(bool& valid) {
  operand_ = args[0]->EvalFirst(valid);
  if (IsConstantNode(*args[0])) constant_ = true;
  return Compute(operand_, -1, valid);
}

float TExprFixedOperand::EvalAt(int row, bool& valid) {
  if (!constant_) operand_ = args[0]->EvalAt(row, valid);
  return Compute(operand_, row, valid);
}

float TExprDiv::Compute(double divisor, int row, bool& valid) {
  if (divisor == 0) {
    valid = false;
    return 0;
  }
  float n = Second(row, valid);
  return Single(n / divisor, std::isfinite(n) && std::isfinite(divisor));
}

float TExprMod::Compute(double divisor, int row, bool& valid) {
  if (!std::isfinite(divisor) || std::fabs(divisor) > 9e18) {
    valid = false;
    return 0;
  }
  int64_t d = RoundHalfEven(divisor);
  if (d == 0) {
    valid = false;
    return 0;
  }
  float n = Second(row, valid);
  if (!std::isfinite(n) || std::fabs(n) > 9e18) return std::isfinite(n) ? 0.0f : n;
  return static_cast<float>(RoundHalfEven(n) % d);  // C++ keeps the sign of n
}

float TExprPower::Compute(double exponent, int row, bool& valid) {
  float base = Second(row, valid);
  double result = std::pow(static_cast<double>(base), exponent);
  if (!std::isfinite(result) || std::isnan(result)) return 0;  // any arithmetic error
  return Single(result);
}

float TExprLinear::EvalFirst(bool& valid) {
  bool scratch = true;
  if (args.size() >= 5) {
    double x1 = args[1]->EvalFirst(scratch), y1 = args[2]->EvalFirst(scratch);
    double x2 = args[3]->EvalFirst(scratch), y2 = args[4]->EvalFirst(scratch);
    if (x1 == x2 || !std::isfinite((y2 - y1) / (x2 - x1))) {
      slope_ = intercept_ = 0;
      valid = false;
    } else {
      slope_ = (y2 - y1) / (x2 - x1);
      intercept_ = y1 - x1 * slope_;
    }
  } else {
    slope_ = args[1]->EvalFirst(scratch);
    intercept_ = args[2]->EvalFirst(scratch);
  }
  float x = args[0]->EvalFirst(valid);
  return Single(x * slope_ + intercept_, std::isfinite(x));
}

float TExprLinear::EvalAt(int row, bool& valid) {
  float x = args[0]->EvalAt(row, valid);
  return Single(x * slope_ + intercept_, std::isfinite(x));
}

float TExprChange::EvalFirst(bool& valid) {
  bool scratch = true;
  limit_ = args[0]->EvalFirst(scratch);
  Series().EvalFirst(valid);
  return 0;
}

float TExprNegChange::EvalFirst(bool& valid) {
  Series().EvalFirst(valid);
  return 0;
}

float TExprChange::EvalAt(int row, bool& valid) {
  TExpr& s = Series();
  if (row == 0) {
    s.EvalAt(0, valid);
    return 0;
  }
  bool scratch = true;
  float previous = s.EvalAt(row - 1, scratch);
  float current = s.EvalAt(row, valid);
  double d = static_cast<double>(previous) - current;
  return Accept(d) ? Single(d, std::isfinite(previous) && std::isfinite(current)) : 0.0f;
}

}  // namespace sm
