// What a site's downloads have brought, file by file, kept in the site
// folder as smdlstate.dat: for each data file the size and date its listing
// showed and whether it arrived whole; for the site files, the server's
// version they belong to and which of them arrived whole. A run fetches a
// data file the state does not record whole with the same size and date,
// and the site files until each has arrived whole.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/datetime.h"

namespace sm {

inline constexpr const char* kDownloadStateFile = "smdlstate.dat";
// Site-files versions that no server version equals.
constexpr int kNoSiteFiles = -1;
constexpr int kSiteFilesForced = -2;  // fetch them again whatever the version

// The size and date of a listing entry; minutes -1 when the listing shows
// no date (and so no size) for it.
struct FileStamp {
  int64_t size = 0;
  int64_t minutes = -1;  // whole minutes since 30 December 1899
  bool operator==(const FileStamp&) const = default;
};

struct FetchedFile {
  FileStamp stamp;
  bool whole = false;  // false: pending, fetched again by the next run
  // The size of the local file it became; -1 not known. A local file of
  // another size (a crash lost it, the user changed it) is fetched again.
  int64_t local_size = -1;
};

class DownloadState {
 public:
  // The state of a site folder; empty when there is none. Throws
  // std::runtime_error when the file is there but cannot be read or is not
  // a download state (it is then never rewritten).
  static DownloadState Load(const std::string& site_folder);
  // Written whole to a temporary file and renamed into place.
  void Save(const std::string& site_folder) const;
  bool Existed() const { return existed_; }

  // Data files by plain name, lower case.
  std::map<std::string, FetchedFile> data;
  // The server's site-files version the entries below belong to.
  int site_version = kNoSiteFiles;
  // Site files by local name, lower case: whole or pending.
  std::map<std::string, bool> site_files;

 private:
  bool existed_ = false;
};

// When a download last brought files into the site folder, in UTC: when its
// state was last written. None when no download ever did.
std::optional<TDateTime> LastDownloadUtc(const std::string& site_folder);

FileStamp StampOf(int64_t size, TDateTime modified, bool dated);

}  // namespace sm
