/*
 * Rewrites a site folder's data files through a stage subfolder and moves them in together. The
 * constructor finishes any interrupted commit, empties and recreates the stage, and indexes the
 * folder's existing files of this proc id by UTC day. Each AddDay merges the new records with that
 * day's files, repacks them and replaces the day's staged files; AddFile stages any other file.
 * Commit syncs the stage, writes a journal of files to move in and replaced files to remove, and
 * applies it.
 */
#include "logdata/data_stage.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <stdexcept>

#include "core/files.h"
#include "logdata/data_file_name.h"
#include "logdata/data_writer.h"
#include "logdata/stage_journal.h"

namespace sm {
namespace {

// Only names of exactly proc id plus this suffix are indexed, so names with extra text are left
// alone.
constexpr size_t kDateTimeSuffixBytes = 20;  // "-YYYY-MM-DD-HHMM.smd"

DataRecords ReadDataFile(const std::string& path) {
  try {
    return DataFileReader(ReadFileBytes(path)).DecodeAll();
  } catch (const DataFileError& e) {
    // The path is added so the error tells which file is damaged.
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace

DataFileStage::DataFileStage(std::string folder, std::string proc_id, std::function<void()> after_rename)
    : folder_(std::move(folder)),
      proc_id_(std::move(proc_id)),
      stage_(JoinPath(folder_, kStageFolderName)),
      after_rename_(std::move(after_rename)) {
  finished_ = FinishInterruptedCommit(folder_);
  if (!RemoveFolderTree(stage_) || !CreateDirectoryOneLevel(stage_))
    throw std::runtime_error("Cannot create folder " + stage_ + ": " + std::strerror(errno));
  for (const std::string& name : ListFiles(folder_, proc_id_ + "-*.smd")) {
    auto minute = DataFileNameMinute(name);
    if (minute && name.size() == proc_id_.size() + kDateTimeSuffixBytes)
      site_days_[UtcDayOf(*minute)].push_back(name);
  }
}

DataFileStage::~DataFileStage() {
  // During ApplyStageJournal the stage and its journal are kept, so that FinishInterruptedCommit
  // can complete the commit later.
  if (!committing_) RemoveFolderTree(stage_);
}

std::vector<std::string> DataFileStage::DayFiles(int64_t day) const {
  auto it = site_days_.find(day);
  return it == site_days_.end() ? std::vector<std::string>{} : it->second;
}

void DataFileStage::AddDay(const DataRecords& day) {
  const int64_t day_number = UtcDayOf(day.times.front());
  auto [it, first_time] = days_.try_emplace(day_number);
  Day& entry = it->second;
  // The folder's files are merged only on a day's first call; later calls merge the staged files,
  // which already hold them.
  if (first_time) entry.replaced = DayFiles(day_number);
  const std::string& from = first_time ? folder_ : stage_;
  const std::vector<std::string>& held = first_time ? entry.replaced : entry.staged;

  std::vector<NamedFile> files;
  if (held.empty()) {
    files = PackDay(proc_id_, day);
  } else {
    std::vector<DataRecords> old;
    for (const std::string& name : held) old.push_back(ReadDataFile(JoinPath(from, name)));
    std::vector<const DataRecords*> sets;
    for (const DataRecords& r : old) sets.push_back(&r);
    sets.push_back(&day);
    files = PackDay(proc_id_, MergeRecords(sets));
  }
  // The old staged files are deleted first; a new file with the same name is written again
  // afterwards.
  for (const std::string& name : entry.staged) DeleteFile(JoinPath(stage_, name));
  entry.staged.clear();
  for (const NamedFile& f : files) {
    WriteFileUnsynced(JoinPath(stage_, f.name), f.bytes);
    entry.staged.push_back(f.name);
  }
}

size_t DataFileStage::FileCount() const {
  size_t n = 0;
  for (const auto& [day, entry] : days_) n += entry.staged.size();
  return n;
}

void DataFileStage::AddFile(const std::string& name, std::string_view bytes) {
  WriteFileUnsynced(JoinPath(stage_, name), bytes);
  other_files_.push_back(name);
}

void DataFileStage::Commit() {
  // Nothing staged: no journal is written.
  if (days_.empty() && other_files_.empty()) return;
  SyncFileSystemOf(stage_);
  StageJournal journal;
  journal.moved = other_files_;
  for (const auto& [day, entry] : days_) {
    journal.moved.insert(journal.moved.end(), entry.staged.begin(), entry.staged.end());
    // A replaced name that is also staged is overwritten by the move, so only names that are not
    // staged are removed.
    for (const std::string& name : entry.replaced)
      if (std::find(entry.staged.begin(), entry.staged.end(), name) == entry.staged.end())
        journal.removed.push_back(name);
  }
  WriteStageJournal(stage_, journal);
  committing_ = true;
  ApplyStageJournal(folder_, journal, after_rename_);
  committing_ = false;
}

}  // namespace sm
