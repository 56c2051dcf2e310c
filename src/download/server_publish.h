// The server side of a download: a tree under a root folder that any static
// web server can serve, holding the server index, and for each site its
// access list and its data, site and additional files, all enciphered under
// scrambled names, with a listing page in every folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sm {

struct PublishOptions {
  std::string root;           // the folder the web server serves
  std::string host;           // HOST[:PORT] named as the default server
  std::string user;           // whose record the access lists carry
  std::string password;
  std::string template_file;  // smt.dat to publish; empty or missing: none
  std::string news_file;      // smnews.htm to publish; empty: none
  std::string keys_file;      // the sites' data keys; empty: DefaultKeysFile(root)
};

struct PublishResult {
  int files = 0;  // published files, listing pages not counted
  int64_t bytes = 0;
};

// Publishes each site folder under its folder's name, enciphered with the
// site's key from the keys file (drawn when the site is new there). The
// access list gets the user's record, replacing an earlier one of that
// user and keeping the other users' (a newly drawn key starts the list
// afresh: older records hold a key that no longer deciphers anything).
// Throws std::runtime_error for a folder without site.ini, a name that may
// not travel, or an access list or keys file that cannot be read.
PublishResult PublishSites(const std::vector<std::string>& site_folders, const PublishOptions& options);

}  // namespace sm
