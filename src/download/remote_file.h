// A data file of the server's listing, with the time its name encodes:
// <prefix>-<year>-<month>-<day>-<hhmm>[anything].smd
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/datetime.h"

namespace sm {

struct TRemoteFile {
  std::string Name;  // plain name
  std::string ListedName;  // as the server lists it
  int64_t Size = 0;
  TDateTime Time = 0;
};

// Nothing when the name does not encode a valid date and time.
std::optional<TDateTime> DataFileTime(std::string_view plain_name);

}  // namespace sm
