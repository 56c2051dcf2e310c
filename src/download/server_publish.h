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
};

struct PublishResult {
  int files = 0;  // published files, listing pages not counted
  int64_t bytes = 0;
};

// The data key a site's files are enciphered with: derived from the site
// name, so publishing again gives the same files.
std::string PublishedDataKey(const std::string& site_name);

// Publishes each site folder under its folder's name. Throws
// std::runtime_error for a folder without site.ini or a name that may not
// travel.
PublishResult PublishSites(const std::vector<std::string>& site_folders, const PublishOptions& options);

}  // namespace sm
