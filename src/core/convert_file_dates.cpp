/*
 * Rewrites the leading dates of data lines in each matching file. ConvertLine converts one line,
 * and ConvertFileDates writes a file back only when some line changed.
 */
#include "core/convert_file_dates.h"

#include "core/comma_text.h"
#include "core/files.h"

namespace sm {
namespace {

bool ConvertLine(std::string& line, const FormatSettings& display, int current_year) {
  std::vector<std::string> items = SplitCommaText(line);
  // A first item already readable in the fixed formats is left alone, so running again changes
  // nothing.
  if (items.empty() || TryStrToDate(items[0], FixedFormats(), current_year)) return false;
  auto date = TryStrToDate(items[0], display, current_year);
  if (!date) return false;
  items[0] = FormatDateTime("yyyy-mm-dd", *date, FixedFormats());
  line = JoinCommaText(items);
  return true;
}

}  // namespace

void ConvertFileDates(const std::string& folder, const std::string& extension, const FormatSettings& display,
                      int current_year) {
  for (const std::string& name : ListFiles(folder, "*." + extension)) {
    std::string path = JoinPath(folder, name);
    try {
      std::vector<std::string> lines = ReadLines(path);
      bool changed = false;
      for (size_t i = 1; i < lines.size(); ++i)
        changed |= ConvertLine(lines[i], display, current_year);
      // A file with no converted line is not rewritten at all.
      if (changed) WriteLinesAtomically(path, lines);
    } catch (const std::exception&) {
      // An unreadable file is left for the reader that needs it to report.
    }
  }
}

}  // namespace sm
