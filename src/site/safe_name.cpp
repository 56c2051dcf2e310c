#include "site/safe_name.h"

namespace sm {

bool IsSafeLocalName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name[0] == '.') return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == '*' || c == '?') return false;
  return true;
}

}  // namespace sm
