#include "logdata/stage_journal.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "core/files.h"

namespace sm {
namespace {

constexpr const char* kJournalName = "commit.journal";
constexpr const char* kJournalHeader = "stage journal 1";
// Far more names than a century of days holds; a larger file is damaged.
constexpr std::uintmax_t kMaxJournalBytes = 64u << 20;

std::string StageOf(const std::string& folder) { return JoinPath(folder, kStageFolderName); }
std::string JournalOf(const std::string& folder) { return JoinPath(StageOf(folder), kJournalName); }

// A journal whose text is wrong: it was never acted on, since it is
// written whole before the first rename. (A journal the system cannot read
// is another matter: it may well have been acted on.)
struct DamagedJournal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool IsDataFileName(const std::string& name) {
  std::string ext = ExtensionOf(name);
  return ext.size() == 3 && (ext[0] | 0x20) == 's' && (ext[1] | 0x20) == 'm' && (ext[2] | 0x20) == 'd';
}

// The journal as written. Throws DamagedJournal saying what is wrong with
// its text, std::runtime_error with the system's reason when it cannot be read.
StageJournal ReadStageJournal(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) throw std::runtime_error("Cannot read " + path + ": " + ec.message());
  if (size > kMaxJournalBytes) throw DamagedJournal("it is larger than a journal can be");
  const std::vector<std::string> lines = SplitLines(ReadFileBytes(path));
  if (lines.empty() || lines.front() != kJournalHeader) throw DamagedJournal("its first line is wrong");
  StageJournal journal;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("end ", 0) == 0) {
      if (i + 1 != lines.size() || line.substr(4) != std::to_string(i - 1))
        throw DamagedJournal("its end line does not match its " + std::to_string(i - 1) + " entries");
      return journal;
    }
    const std::string name = line.size() > 2 ? line.substr(2) : std::string();
    if (!IsPlainFileName(name) || (line[0] != 'M' && line[0] != 'R') || line[1] != ' ')
      throw DamagedJournal("line " + std::to_string(i + 1) + " is no entry");
    (line[0] == 'M' ? journal.moved : journal.removed).push_back(name);
  }
  throw DamagedJournal("it ends before its end line");
}

}  // namespace

void WriteStageJournal(const std::string& stage, const StageJournal& journal) {
  std::string text = std::string(kJournalHeader) + "\n";
  for (const std::string& name : journal.moved) text += "M " + name + "\n";
  for (const std::string& name : journal.removed) text += "R " + name + "\n";
  text += "end " + std::to_string(journal.moved.size() + journal.removed.size()) + "\n";
  WriteFileAtomically(JoinPath(stage, kJournalName), text);
}

size_t ApplyStageJournal(const std::string& folder, const StageJournal& journal,
                         const std::function<void()>& after_rename) {
  const std::string stage = StageOf(folder);
  size_t data_files = 0;
  for (const std::string& name : journal.moved) {
    const std::string from = JoinPath(stage, name);
    if (!FileExists(from)) continue;  // moved before the commit stopped
    RenameFile(from, JoinPath(folder, name));
    if (IsDataFileName(name)) ++data_files;
    if (after_rename) after_rename();
  }
  SyncFolder(folder);
  for (const std::string& name : journal.removed) DeleteFile(JoinPath(folder, name));
  const std::string journal_path = JoinPath(stage, kJournalName);
  if (!DeleteFile(journal_path) && FileExists(journal_path))
    throw std::runtime_error("Cannot delete " + journal_path + ": " + std::strerror(errno));
  return data_files;
}

bool HasInterruptedCommit(const std::string& folder) { return PathExists(JournalOf(folder)); }

std::optional<std::string> FinishInterruptedCommit(const std::string& folder) {
  if (!HasInterruptedCommit(folder)) return std::nullopt;
  const std::string site = FileNameOf(AbsoluteFolder(folder));
  std::string said;
  try {
    const StageJournal journal = ReadStageJournal(JournalOf(folder));
    const size_t moved = ApplyStageJournal(folder, journal);
    said = "An interrupted import into " + site + " was finished: " + std::to_string(moved) +
           (moved == 1 ? " day file moved" : " day files moved");
  } catch (const DamagedJournal& e) {
    // Nothing was renamed before the journal was complete, so the site
    // holds what it held before that import.
    said = "An interrupted import into " + site + " was rolled back: its journal " + JournalOf(folder) +
           " is damaged (" + e.what() + ")";
  } catch (const std::exception& e) {
    // Part of the import may be in the site already and the rest is only in
    // the stage: both stay, and the next opening goes on from here.
    throw std::runtime_error("An interrupted import into " + site + " could not be finished (" + e.what() +
                             "); " + StageOf(folder) + " is kept, and the next opening of the site finishes it");
  }
  if (!RemoveFolderTree(StageOf(folder))) said += "; the folder " + StageOf(folder) + " could not be removed";
  return said;
}

}  // namespace sm
