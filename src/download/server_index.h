// The server index grelm.dat: which download servers exist, which one is
// the default, and which server holds which site. Kept enciphered with the
// access-list key, cached in the Main Logging Directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sm {

inline constexpr std::string_view kServerIndexHeader = "*** Orvex-Grelm server-index ***";
inline constexpr std::string_view kServerIndexFile = "grelm.dat";
// Where fallback hosts keep the index: "/grelm/" + ScrambleName("grelm.dat").
inline constexpr std::string_view kServerIndexFolder = "/grelm";

// Flags of a server line.
constexpr int kServerIsDefault = 1;
constexpr int kServerListsThroughIndexPage = 2;

struct IndexedServer {
  std::string host;
  std::string path;
  int flags = 0;
};

struct ServerIndex {
  std::vector<IndexedServer> servers;
  int default_server = -1;  // the last line flagged default; -1 for none
  // Site lines in file order: server number and site name.
  std::vector<std::pair<int, std::string>> sites;
};

// The deciphered text read line by line; nothing when it is not an index
// (fewer than two lines, another header, no server line). Site lines with
// fewer than two fields or a server number that is not a number are left
// out. Bounded: at most 1000 lines are read.
std::optional<ServerIndex> ParseServerIndex(std::string_view text);
// The text of an index, lines ended by CR LF.
std::string ServerIndexText(const ServerIndex& index);

}  // namespace sm
