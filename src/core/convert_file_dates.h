// One-time conversion of data lines whose leading date was written in the
// locale's short-date format into yyyy-mm-dd.
#pragma once

#include <string>

#include "core/formats.h"

namespace sm {

// For every "*.<extension>" file in the folder, every line but the header
// whose first comma-text item is not a date in the fixed formats but is one
// in the user's (`display`: the locale's, or the fixed set with ISO
// formatting) gets that item rewritten as yyyy-mm-dd. Lines that read
// neither way stay as they are.
void ConvertFileDates(const std::string& folder, const std::string& extension, const FormatSettings& display,
                      int current_year);

}  // namespace sm
