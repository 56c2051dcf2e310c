// The listing pages a published server tree carries in every directory, in
// the form the listing reader takes: a parent link first, then one line per
// entry with its date, time and size. Written as "grelmdir.html" and as
// "index.html", so any static web server serves them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/datetime.h"

namespace sm {

struct ListingPageEntry {
  std::string name;
  bool is_directory = false;
  int64_t size = 0;
  TDateTime modified = 0;
};

std::string ListingPage(const std::string& server_path, const std::vector<ListingPageEntry>& entries);
// Writes the pages of `folder` (server path `server_path`) from what the
// folder holds, leaving the pages themselves out; then the same for each
// subfolder.
void WriteListingPages(const std::string& folder, const std::string& server_path);

}  // namespace sm
