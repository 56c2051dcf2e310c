// New data files of a site folder (and the other files of the site that
// change with them), written into a hidden folder inside it first and moved
// into place together by Commit. Until then the site's own
// files stay exactly as they were; without Commit (a bad line further on,
// an error) nothing of the stage remains.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/data_file.h"

namespace sm {

class DataFileStage {
 public:
  // Finishes the commit of an earlier stage that was stopped during it, and
  // takes away what one stopped before its commit left behind. The caller
  // holds the folder's lock for the stage's life. `after_rename` runs after
  // each rename of Commit (tests stop the commit there).
  DataFileStage(std::string folder, std::string proc_id, std::function<void()> after_rename = {});
  ~DataFileStage();
  DataFileStage(const DataFileStage&) = delete;
  DataFileStage& operator=(const DataFileStage&) = delete;

  // One UTC day's records (ascending times) merged with what the day holds
  // already (the site's files, or what an earlier call staged for the day),
  // the new records winning, packed and staged. Throws RecordError for
  // records no data file can hold, and std::runtime_error naming a site
  // file that cannot be read, so a damaged day is never rewritten from part
  // of its data.
  void AddDay(const DataRecords& day);
  size_t FileCount() const;  // data files staged

  // Another file of the site (site.ini, the site description), put in place
  // before the data files.
  void AddFile(const std::string& name, std::string_view bytes);

  // Makes every staged file durable (one sync of the file system), writes
  // the journal, renames them into place and then removes the site files
  // they replace. Stopped in between, the stage and its journal stay for
  // the next opening of the site to finish.
  void Commit();
  // What the constructor said of an earlier commit it finished.
  const std::optional<std::string>& Finished() const { return finished_; }

 private:
  struct Day {
    std::vector<std::string> staged;    // names in the stage
    std::vector<std::string> replaced;  // the site's files of the day
  };
  std::vector<std::string> DayFiles(int64_t day) const;

  std::string folder_, proc_id_, stage_;
  std::map<int64_t, std::vector<std::string>> site_days_;  // the site's files by day, listed once
  std::map<int64_t, Day> days_;
  std::vector<std::string> other_files_;
  std::function<void()> after_rename_;
  std::optional<std::string> finished_;
  bool committing_ = false;
};

}  // namespace sm
