/*
 * Keeps the balls in one row where each taken value adds to one ball's amount and moves that ball
 * with a single swap. A growing amount moves a ball later in the row, and the first six places
 * give the drawn numbers.
 */
#include "charts/draw_balls.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace sm {

DrawBalls::DrawBalls() {
  for (int i = 0; i < kCount; ++i) row_[i].Number = i + 1;
}

void DrawBalls::Take(double value) {
  if (!std::isfinite(value)) return;
  // Example: 100 gives m 2, row place 2 and r 16; -5 gives m -1, place 1 and r 37.
  const double m = std::floor(value / 42);
  // fmod keeps huge multiples exact enough and in range, where an integer
  // conversion would overflow.
  const int p = static_cast<int>(std::fmod(std::fabs(m), kCount));
  const double r = value - m * 42;
  const double u = (row_[p].Amount += r);
  int q;
  if (r > 0) {
    q = p + 1;
    while (q < kCount && row_[q].Amount < u) ++q;
    --q;
  } else {
    q = p - 1;
    while (q >= 0 && row_[q].Amount > u) --q;
    ++q;
  }
  if (q != p) std::swap(row_[p], row_[q]);
}

std::string DrawBalls::NumbersText() const {
  std::string text;
  char two[4];
  for (int i = 0; i < kShown; ++i) {
    std::snprintf(two, sizeof two, "%02d", static_cast<int>(row_[i].Number));
    text += two;
    text += ' ';
  }
  return text;
}

}  // namespace sm
