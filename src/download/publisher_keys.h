// The data keys a publisher enciphers its sites with: one per site, drawn
// from the system's random source when the site is first published and
// reused by every later publish. Kept beside the published tree, never in
// it, readable by the publisher alone (mode 0600); users get a key only
// inside their access records, enciphered with their password.
#pragma once

#include <map>
#include <string>

namespace sm {

class PublisherKeys {
 public:
  // Reads the keys file; none there is no key yet. Throws
  // std::runtime_error for a file that cannot be read (never rewritten).
  explicit PublisherKeys(std::string path);

  // The site's key, drawn now when it has none (`drawn` tells).
  std::string KeyFor(const std::string& site_name, bool& drawn);
  // Written atomically with mode 0600.
  void Save() const;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::map<std::string, std::string> keys_;  // by lower-case site name
};

// ROOT + ".keys" beside the tree root. Throws for a root with no folder
// above it.
std::string DefaultKeysFile(const std::string& root);

}  // namespace sm
