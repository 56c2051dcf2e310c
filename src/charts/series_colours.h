// The fifteen colours a chart series' style picks by index.
#pragma once

#include <array>
#include <cstdint>

namespace sm {

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

constexpr int kSeriesColourCount = 15;

// navy, purple, maroon, teal, green, olive, gray, aqua, fuchsia, yellow,
// red, black, silver, lime, blue.
extern const std::array<Rgb, kSeriesColourCount> SeriesColours;

// The lighter shade a series' minimum-maximum band is drawn in: three
// quarters of the way from its colour to white.
Rgb BandColour(const Rgb& colour);

}  // namespace sm
