// One thing that needs attention on a registered site.
#pragma once

#include <string>

namespace sm {

enum class FindingKind { Low, High, Silent, Stale, Unreadable };

// "low", "high", "silent", "stale" or "unreadable".
const char* KindName(FindingKind kind);

struct Finding {
  std::string site;      // as the site selector shows it
  std::string airspace;  // empty for what concerns the whole site
  FindingKind kind = FindingKind::Stale;
  std::string item;      // the report column's title or the series' name
  std::string value;     // the view's value text, a time or a reason
  std::string expected;  // the model band "low-high" for low and high
  bool operator==(const Finding&) const = default;
};

}  // namespace sm
