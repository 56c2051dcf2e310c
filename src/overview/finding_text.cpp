/*
 * Turns a finding into the sentence shown for it, worded according to its kind. It also ranks the
 * kinds: unreadable 0, stale 1, silent 2, and low and high 3.
 */
#include "overview/finding_text.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "core/formats.h"

namespace sm {
namespace {

// "24.00-26.00" or "-5.0--2.0": the dash after a digit parts the two ends.
std::string BandText(const std::string& expected) {
  // The loop starts at 1 so a leading minus is never taken as the parting dash. In "-5.0--2.0" the
  // first match is the dash after "0" at index 4, which gives "-5.0–-2.0" with an en dash.
  for (size_t i = 1; i < expected.size(); ++i)
    if (expected[i] == '-' && (std::isdigit(static_cast<unsigned char>(expected[i - 1])) || expected[i - 1] == '.'))
      return expected.substr(0, i) + "\u2013" + expected.substr(i + 1);
  return expected;
}

std::string AgeText(TDateTime then, TDateTime now) {
  const double days = now - then;
  // Under two days the age is given in whole hours, floored: 1.5 days gives 36 hours, and a time
  // later than now gives 0 hours.
  if (days < 2) {
    const long hours = std::lround(std::floor(days * 24));
    return hours == 1 ? "1 hour" : std::to_string(std::max(hours, 0L)) + " hours";
  }
  return std::to_string(static_cast<long>(std::floor(days))) + " days";
}

}  // namespace

std::string FindingText(const Finding& f, TDateTime now) {
  switch (f.kind) {
    case FindingKind::Low:
    case FindingKind::High: {
      std::string text = f.item + " " + f.value;
      if (f.expected.empty()) return text + (f.kind == FindingKind::Low ? ", below its band" : ", above its band");
      return text + (f.kind == FindingKind::Low ? ", below the band " : ", above the band ") + BandText(f.expected);
    }
    case FindingKind::Silent: return f.item + ": no record since " + f.value;
    case FindingKind::Stale: {
      const std::optional<TDateTime> last = TryStrToDateTime(f.value, FixedFormats());
      // A value that is not a time in the fixed formats is shown as it stands.
      if (!last) return "no record since " + f.value;
      return "no record for " + AgeText(*last, now) + " (the last " + f.value + ")";
    }
    case FindingKind::Unreadable: return "cannot be read: " + f.value;
  }
  return f.value;
}

int FindingRank(FindingKind kind) {
  switch (kind) {
    case FindingKind::Unreadable: return 0;
    case FindingKind::Stale: return 1;
    case FindingKind::Silent: return 2;
    case FindingKind::Low:
    case FindingKind::High: return 3;
  }
  return 4;
}

}  // namespace sm
