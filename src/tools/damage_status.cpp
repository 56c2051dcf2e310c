/*
 * Turns the log manager's count of damaged files into an exit status: 3 damaged files print
 * "...lacks what 3 damaged files hold (first, ...)" and give 1.
 */
#include "tools/damage_status.h"

#include <cstdio>
#include <string>

#include "core/text.h"

namespace sm::tool {

int StatusAfterReading(const TLogMgr& mgr) {
  const size_t damaged = mgr.DamageReports();
  if (damaged == 0) return 0;
  std::string said = "smtool: the output lacks what " + std::to_string(damaged) +
                     (damaged == 1 ? " damaged file holds" : " damaged files hold") + " (" + mgr.FirstDamage() +
                     (damaged == 1 ? ")" : ", ...)");
  std::fprintf(stderr, "%s\n", EscapeControls(said).c_str());
  return 1;
}

}  // namespace sm::tool
