/*
 * Reads one of the program's headed text files, checking size and header before splitting rows,
 * and turns any read failure into the caller's own error.
 */
#include "download/headed_lines.h"

#include <filesystem>
#include <stdexcept>

#include "core/files.h"

namespace sm {

std::vector<std::vector<std::string>> ReadHeadedLines(const std::string& path, std::string_view header,
                                                      int64_t max_bytes, const std::runtime_error& unreadable) {
  std::error_code ec;
  // The size check runs before reading, so an oversized file is never loaded. A size that cannot
  // be found throws too.
  if (std::filesystem::file_size(path, ec) > static_cast<uintmax_t>(max_bytes) || ec) throw unreadable;
  std::vector<std::string> lines;
  try {
    lines = SplitLines(ReadFileBytes(path));
  } catch (const std::exception&) {
    throw unreadable;
  }
  if (lines.empty() || lines[0] != header) throw unreadable;
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    // Starts with one empty field, so "a\t\tb" gives three fields, the middle one empty.
    std::vector<std::string> fields(1);
    for (char c : lines[i]) {
      if (c == '\t')
        fields.emplace_back();
      else
        fields.back() += c;
    }
    rows.push_back(std::move(fields));
  }
  return rows;
}

}  // namespace sm
