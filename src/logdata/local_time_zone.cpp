/*
 * Converts local times of a named zone to UTC through the cctz library, and finds the computer's
 * zone name and the list of zone names in the system's zone data. A LocalTimeZone keeps its
 * trimmed name and a shared, loaded Zone, so copies share one loaded zone. ToUtc works in whole
 * seconds and adds the millisecond remainder back to each reading. Names are checked by IsZoneName
 * before any lookup, and the same check screens names read from /etc/localtime and /etc/timezone.
 */
#include "logdata/local_time_zone.h"

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "core/files.h"
#include "core/formats.h"
#include "core/text.h"
#include "logdata/csv_data.h"

namespace sm {
namespace {

constexpr size_t kMaxZoneNameBytes = 64;
// Caps the size of tzdata.zi that TimeZoneNames will read, 4 MiB.
constexpr size_t kMaxZoneListBytes = 4 << 20;

// A name as the zone data spells them ("America/Argentina/Buenos_Aires",
// "Etc/GMT+5"): never a path of its own.
bool IsZoneName(const std::string& name) {
  // A leading '/' or a ".." would let the name reach files outside the zone data folder, so both
  // are refused before any character check.
  if (name.empty() || name.size() > kMaxZoneNameBytes || name.front() == '/' || name.find("..") != std::string::npos)
    return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '_' ||
           c == '-' || c == '+';
  });
}

std::string ZoneDataFolder() {
  const char* dir = std::getenv("TZDIR");
  // An empty TZDIR counts as unset.
  return dir && *dir ? dir : "/usr/share/zoneinfo";
}

std::string LocalText(LogMillis local) {
  return FormatDateTime("yyyy-mm-dd hh:nn:ss", FromLogMillis(local), FixedFormats());
}

}  // namespace

struct LocalTimeZone::Zone {
  cctz::time_zone tz;
};

LocalTimeZone::LocalTimeZone(const std::string& name) : name_(Trim(name)) {
  auto zone = std::make_shared<Zone>();
  if (!IsZoneName(name_) || !cctz::load_time_zone(name_, &zone->tz))
    throw std::runtime_error("unknown time zone \"" + name_ + "\" (an IANA name such as Europe/Berlin)");
  zone_ = std::move(zone);
}

LocalTimeZone::Readings LocalTimeZone::ToUtc(LogMillis local, size_t line) const {
  // The lookup takes whole seconds, so the millisecond remainder is split off here and added back
  // to each reading by `at`.
  const int64_t seconds = MillisToUnixSeconds(local);
  const LogMillis millis = local - UnixSecondsToMillis(seconds);
  // The local value's seconds, counted from the 1970 epoch, become the wall-clock fields to look
  // up in the zone.
  const cctz::time_zone::civil_lookup found = zone_->tz.lookup(cctz::civil_second(1970, 1, 1, 0, 0, 0) + seconds);
  auto at = [&](const cctz::time_point<cctz::seconds>& t) {
    return UnixSecondsToMillis(t.time_since_epoch().count()) + millis;
  };
  switch (found.kind) {
    // An ordinary time: both readings are the same instant and `change` stays 0.
    case cctz::time_zone::civil_lookup::UNIQUE: return {at(found.pre), at(found.pre), false, 0};
    case cctz::time_zone::civil_lookup::SKIPPED:
      throw CsvError(line, "the time " + LocalText(local) + " does not exist in " + name_ +
                               " (the clocks skip it)");
    // In a repeated hour `pre` is the reading before the change back and `post` the one after it,
    // and `trans` is the change's instant.
    case cctz::time_zone::civil_lookup::REPEATED: break;
  }
  return {at(found.pre), at(found.post), true, found.trans.time_since_epoch().count()};
}

std::string ComputerTimeZoneName() {
  // A leading ':' (the POSIX form ":Europe/Berlin") is stripped. TZ is returned as set, without
  // the name check.
  if (const char* tz = std::getenv("TZ"); tz && *tz) return std::string(tz[0] == ':' ? tz + 1 : tz);
  char target[512];
  // readlink writes no terminating NUL, so only the `n` bytes it reports are used.
  const ssize_t n = readlink("/etc/localtime", target, sizeof target - 1);
  if (n > 0) {
    const std::string link(target, static_cast<size_t>(n));
    const size_t at = link.find("zoneinfo/");
    // "zoneinfo/" has nine characters: "/usr/share/zoneinfo/Europe/Berlin" gives "Europe/Berlin".
    if (at != std::string::npos && IsZoneName(link.substr(at + 9))) return link.substr(at + 9);
  }
  if (FileExists("/etc/timezone")) {
    // Only one byte more than the longest allowed name is kept, so an over-long file fails
    // IsZoneName. Trim removes the trailing newline.
    const std::string name = Trim(ReadFileBytes("/etc/timezone").substr(0, kMaxZoneNameBytes + 1));
    if (IsZoneName(name)) return name;
  }
  return "UTC";
}

std::vector<std::string> TimeZoneNames() {
  // The compiled list: "Z <name> ..." for a zone, "L <target> <name>" for another name of one.
  std::vector<std::string> names;
  const std::string list = JoinPath(ZoneDataFolder(), "tzdata.zi");
  try {
    std::error_code error;
    const auto size = std::filesystem::file_size(list, error);
    if (error || size > kMaxZoneListBytes) return names;
    for (const std::string& line : SplitText(ReadFileBytes(list), '\n')) {
      const std::vector<std::string> fields = SplitText(line, ' ');
      if (fields.size() >= 2 && fields[0] == "Z") names.push_back(fields[1]);
      // "L Europe/Berlin Arctic/Longyearbyen" adds the alias, the third field.
      if (fields.size() >= 3 && fields[0] == "L") names.push_back(fields[2]);
    }
  } catch (const std::exception&) {
    // Any failure while reading or splitting yields an empty list, as the header promises.
    names.clear();
  }
  std::sort(names.begin(), names.end());
  // An alias can repeat a name, so duplicates are dropped after sorting.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace sm
