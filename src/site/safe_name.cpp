/*
 * Adds to IsPlainFileName's checks: no leading dot, no "*" or "?".
 */
#include "site/safe_name.h"

#include "core/files.h"

namespace sm {

bool IsSafeLocalName(std::string_view name) {
  return IsPlainFileName(name) && name.front() != '.' && name.find_first_of("*?") == std::string_view::npos;
}

}  // namespace sm
