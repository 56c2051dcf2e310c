/*
 * Builds HTML directory-index pages for a folder tree. Entries are gathered from the filesystem
 * and sorted by name. They are rendered as a parent link plus one line per entry, written under
 * two names in each folder, and then the same is done for every subfolder.
 */
#include "download/listing_page.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "core/files.h"
#include "core/text.h"

namespace sm {
namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Replaces the four HTML-special characters so names cannot break the markup or the quoted href;
// every other byte passes through unchanged.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Zero-pads to two digits: 5 gives "05", 12 gives "12".
std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// "15-Jan-2004 15:41"
std::string ListedDate(TDateTime t) {
  // The month indexes kMonths as month - 1, so it must be 1 to 12.
  const CivilDate d = DecodeDate(t);
  const TimeOfDay h = DecodeTime(t);
  return Two(d.day) + "-" + kMonths[d.month - 1] + "-" + std::to_string(d.year) + " " + Two(h.hour) + ":" +
         Two(h.minute);
}

// The local modification time, cut to the minute because the listing shows no seconds; a failed
// stat gives 0.
TDateTime LocalModified(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  std::tm local{};
  localtime_r(&st.st_mtime, &local);
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, 0);
}

bool IsListingPage(const std::string& name) { return name == "grelmdir.html" || name == "index.html"; }

}  // namespace

std::string ListingPage(const std::string& server_path, const std::vector<ListingPageEntry>& entries) {
  std::string page = "<html><head><title>Index of " + Escaped(server_path) + "</title></head><body>\r\n";
  page += "<h1>Index of " + Escaped(server_path) + "</h1>\r\n<pre>\r\n";
  // The first link beginning with "/" is the parent; readers skip it.
  const std::string parent = server_path.size() <= 1 ? "/" : FolderOf(server_path.substr(0, server_path.size() - 1));
  page += "<a href=\"" + Escaped(parent) + "\">Parent Directory</a><br>\r\n";
  for (const ListingPageEntry& e : entries) {
    // Directories get a trailing "/" in both the link and its text, and "-" in place of a size.
    const std::string target = e.name + (e.is_directory ? "/" : "");
    page += "<a href=\"" + Escaped(target) + "\">" + Escaped(target) + "</a>   " + ListedDate(e.modified) + "   " +
            (e.is_directory ? std::string("-") : std::to_string(e.size)) + "<br>\r\n";
  }
  page += "</pre></body></html>\r\n";
  return page;
}

void WriteListingPages(const std::string& folder, const std::string& server_path) {
  std::vector<ListingPageEntry> entries;
  std::vector<std::string> subfolders;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    const std::string name = item.path().filename().string();
    // Skips the pages themselves, so they never list each other, and also skips names starting
    // with a dot.
    if (IsListingPage(name) || name.empty() || name[0] == '.') continue;
    ListingPageEntry e;
    e.name = name;
    e.is_directory = item.is_directory();
    e.size = e.is_directory ? 0 : static_cast<int64_t>(item.file_size());
    e.modified = LocalModified(item.path().string());
    entries.push_back(e);
    if (e.is_directory) subfolders.push_back(name);
  }
  // Plain byte comparison, so "Z" sorts before "a".
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  const std::string page = ListingPage(server_path, entries);
  WriteFileAtomically(JoinPath(folder, "grelmdir.html"), page);
  WriteFileAtomically(JoinPath(folder, "index.html"), page);
  // Each subfolder's server path is this one plus its name and "/".
  for (const std::string& sub : subfolders) WriteListingPages(JoinPath(folder, sub), server_path + sub + "/");
}

}  // namespace sm
