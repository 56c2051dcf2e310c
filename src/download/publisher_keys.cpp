/*
 * Keeps one random hex key per site, looked up by lower-case site name. The constructor loads a
 * tab-separated file that follows a fixed header, KeyFor draws a key only for a name not yet held,
 * and Save rewrites the whole map. A key drawn by KeyFor exists only in memory until Save is
 * called.
 */
#include "download/publisher_keys.h"

#include <sys/random.h>

#include <stdexcept>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "download/headed_lines.h"

namespace sm {
namespace {

constexpr std::string_view kHeader = "Stallminder publisher keys 1";
constexpr int64_t kMaxKeysBytes = 4 << 20;
// 128 bits; as text it still fits an access record ("STATUS,3," + 32).
constexpr size_t kKeyBytes = 16;

std::string RandomKey() {
  unsigned char bytes[kKeyBytes];
  size_t got = 0;
  // getrandom may return fewer bytes than asked for, so the loop carries on from where it stopped;
  // a return of zero or an error throws rather than giving back a shorter key.
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n <= 0) throw std::runtime_error("Cannot draw a key from the system's random source");
    got += static_cast<size_t>(n);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string key;
  // Each byte becomes two lower-case hex digits, high nibble first, so the 16 bytes give 32
  // characters: the byte 0x3f becomes "3f".
  for (unsigned char b : bytes) {
    key += kHex[b >> 4];
    key += kHex[b & 15];
  }
  return key;
}

}  // namespace

std::string DefaultKeysFile(const std::string& root) {
  const std::string folder = AbsoluteFolder(root);
  if (folder.empty() || folder == "/") throw std::runtime_error("The keys cannot be kept beside " + root + "; name a keys file");
  return folder + ".keys";
}

PublisherKeys::PublisherKeys(std::string path) : path_(std::move(path)) {
  if (!FileExists(path_)) return;
  const std::runtime_error unreadable("Cannot read the keys file " + path_);
  for (const std::vector<std::string>& f : ReadHeadedLines(path_, kHeader, kMaxKeysBytes, unreadable)) {
    if (f.size() != 2 || f[0].empty() || f[1].empty()) throw unreadable;
    keys_[ToLowerAscii(f[0])] = f[1];
  }
}

std::string PublisherKeys::KeyFor(const std::string& site_name, bool& drawn) {
  auto [it, is_new] = keys_.emplace(ToLowerAscii(site_name), std::string());
  if (is_new) it->second = RandomKey();
  drawn = is_new;
  return it->second;
}

void PublisherKeys::Save() const {
  std::string text(kHeader);
  text += "\r\n";
  for (const auto& [name, key] : keys_) text += name + "\t" + key + "\r\n";
  WriteFileAtomically(path_, text, 0600);
}

}  // namespace sm
