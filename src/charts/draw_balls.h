// The 49 numbered balls of the number draw and the rule by which a logged
// value moves one of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace sm {

struct TBall {
  int32_t Number = 0;  // 1 to 49
  double Amount = 0;   // accumulated remainders
};

class DrawBalls {
 public:
  static constexpr int kCount = 49;
  static constexpr int kShown = 6;

  // Balls 1 to 49 in order, no amounts.
  DrawBalls();

  // One value: it picks a ball by its multiple of 42, adds the remainder to
  // the ball's amount and moves the ball along the row by one swap.
  // Values that are not finite pick nothing.
  void Take(double value);

  const std::array<TBall, kCount>& Row() const { return row_; }
  // The first six numbers, each as two digits and a space: "01 02 03 04 05 06 ".
  std::string NumbersText() const;

 private:
  std::array<TBall, kCount> row_;
};

}  // namespace sm
