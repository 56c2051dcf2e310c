// Names that come from outside (listings, smfiles.dat, provisioning files)
// become file names and registry keys; only plain names may.
#pragma once

#include <string_view>

namespace sm {

// Not empty, no "/", "\", "..", NUL or other control character, and no
// leading "." (no hidden files, no "." or ".."), no wildcard ("*", "?",
// which file patterns would take for more), at most 255 bytes.
bool IsSafeLocalName(std::string_view name);

}  // namespace sm
