/*
 * Reads the time out of a data file's plain name. After the first dash come year, month and day,
 * each ended by a dash, then four digits for hours and minutes; any malformed part gives nothing.
 */
#include "download/remote_file.h"

#include "core/text.h"

namespace sm {
namespace {

// A decimal number of 1 to 5 digits up to `end`.
std::optional<int> Number(std::string_view text) {
  long long v = 0;
  if (text.empty() || text.size() > 5 || !TryParseInt(text, v) || v < 0 || v > 65535) return std::nullopt;
  // The digit loop also refuses any character outside 0-9 that the integer parse alone might let
  // through.
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  return static_cast<int>(v);
}

// Takes the number before the next "-".
std::optional<int> TakeField(std::string_view& rest) {
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  std::optional<int> v = Number(rest.substr(0, dash));
  rest.remove_prefix(dash + 1);
  return v;
}

}  // namespace

std::optional<TDateTime> DataFileTime(std::string_view name) {
  const size_t first = name.find('-');
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view rest = name.substr(first + 1);
  const std::optional<int> year = TakeField(rest), month = TakeField(rest), day = TakeField(rest);
  if (!year || !month || !day || rest.size() < 4) return std::nullopt;
  // The hour and minute are the first four characters after the day's dash, and whatever follows
  // them is ignored: "0930abc.smd" reads as 09 and 30.
  const std::optional<int> hour = Number(rest.substr(0, 2)), minute = Number(rest.substr(2, 2));
  if (!hour || !minute || *hour > 23 || *minute > 59 || !IsValidDate(*year, *month, *day)) return std::nullopt;
  return EncodeDateTime(*year, *month, *day, *hour, *minute, 0);
}

}  // namespace sm
