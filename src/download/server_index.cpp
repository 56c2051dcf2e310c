/*
 * Reads and writes the server index text. A header line comes first, then server lines (host,
 * path, flags) up to the first line with fewer than two fields, then site lines (server number,
 * site name). ServerIndexText writes an empty line between the two parts, and that is the line
 * ParseServerIndex takes as the end of the servers.
 */
#include "download/server_index.h"

#include "core/comma_text.h"
#include "core/files.h"
#include "core/text.h"

namespace sm {
namespace {

constexpr size_t kMaxIndexLines = 1000;

int FlagsOf(const std::vector<std::string>& fields) {
  long long flags = 0;
  // Missing, non-numeric or out-of-range flags count as 0, so the server is still kept, just with
  // no flag set.
  if (fields.size() < 3 || !TryParseInt(fields[2], flags) || flags < 0 || flags > 0xffff) return 0;
  return static_cast<int>(flags);
}

}  // namespace

std::optional<ServerIndex> ParseServerIndex(std::string_view text) {
  std::vector<std::string> lines = SplitLines(text);
  // Lines past the limit are dropped rather than rejected, so a longer text still parses from its
  // first 1000 lines.
  if (lines.size() > kMaxIndexLines) lines.resize(kMaxIndexLines);
  if (lines.size() < 2 || Trim(lines[0]) != kServerIndexHeader) return std::nullopt;
  ServerIndex index;
  size_t i = 1;
  for (; i < lines.size(); ++i) {
    const std::vector<std::string> fields = SplitCommaText(lines[i]);
    if (fields.size() < 2) break;
    IndexedServer server{fields[0], fields[1], FlagsOf(fields)};
    // Each flagged line overwrites the default, so the last flagged server wins.
    if (server.flags & kServerIsDefault) index.default_server = static_cast<int>(index.servers.size());
    index.servers.push_back(std::move(server));
  }
  if (index.servers.empty()) return std::nullopt;
  // The first ++i steps over the line that ended the server part.
  for (++i; i < lines.size(); ++i) {
    const std::vector<std::string> fields = SplitCommaText(lines[i]);
    long long slot = 0;
    if (fields.size() < 2 || !TryParseInt(fields[0], slot) || slot < -1000000 || slot > 1000000) continue;
    index.sites.emplace_back(static_cast<int>(slot), fields[1]);
  }
  return index;
}

std::string ServerIndexText(const ServerIndex& index) {
  std::string text = std::string(kServerIndexHeader) + "\r\n";
  for (const IndexedServer& s : index.servers)
    text += JoinCommaText({s.host, s.path, std::to_string(s.flags)}) + "\r\n";
  text += "\r\n";
  for (const auto& [slot, name] : index.sites) text += JoinCommaText({std::to_string(slot), name}) + "\r\n";
  return text;
}

}  // namespace sm
