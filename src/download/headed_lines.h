// The program's small text files of its own (download state, publisher
// keys): a header line naming the kind and its format, then lines of
// fields separated by TAB.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sm {

// The lines after the header, empty ones left out, each split at TAB.
// Throws `unreadable` for a file over `max_bytes`, one that cannot be read,
// or one whose first line is not `header`.
std::vector<std::vector<std::string>> ReadHeadedLines(const std::string& path, std::string_view header,
                                                      int64_t max_bytes, const std::runtime_error& unreadable);

}  // namespace sm
