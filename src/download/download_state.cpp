/*
 * Reads and writes the download state as a header line, then TAB-separated rows: one version row,
 * a site row per site file and a data row per data file, each with the word whole or pending. Load
 * throws on any row it does not recognise, so a damaged or foreign file never loads partly. Save
 * writes every row again from the maps.
 */
#include "download/download_state.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "download/headed_lines.h"

namespace sm {
namespace {

constexpr std::string_view kHeader = "Stallminder download state 1";
// Far more than years of day files; a bigger file is not ours.
constexpr int64_t kMaxStateBytes = 32 << 20;

bool ReadWhole(const std::string& word, bool& whole) {
  if (word != "whole" && word != "pending") return false;
  whole = word == "whole";
  return true;
}

std::string Word(bool whole) { return whole ? "whole" : "pending"; }

}  // namespace

std::optional<TDateTime> LastDownloadUtc(const std::string& site_folder) {
  struct stat st {};
  if (::stat(JoinPath(site_folder, kDownloadStateFile).c_str(), &st) != 0) return std::nullopt;
  // The file's modification time, seconds plus nanoseconds as a fraction, is taken as the moment
  // of the last Save.
  return FromUnixSeconds(static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9);
}

FileStamp StampOf(int64_t size, TDateTime modified, bool dated) {
  if (!dated) return {};
  // Rounds the day-fraction date to whole minutes, so half a day after the epoch, 0.5, gives 720.
  // An undated entry keeps size 0 and minutes -1.
  return {size, static_cast<int64_t>(std::llround(modified * 1440.0))};
}

DownloadState DownloadState::Load(const std::string& site_folder) {
  DownloadState state;
  const std::string path = JoinPath(site_folder, kDownloadStateFile);
  if (!FileExists(path)) return state;
  const std::runtime_error unreadable("Cannot read the download state " + path);
  for (const std::vector<std::string>& f : ReadHeadedLines(path, kHeader, kMaxStateBytes, unreadable)) {
    long long a = 0, b = 0, c = 0;
    bool whole = false;
    if (f[0] == "version" && f.size() == 2 && TryParseInt(f[1], a)) {
      // The clamp keeps a stored version at or above kSiteFilesForced, so a stored -7 loads as -2.
      state.site_version = static_cast<int>(std::clamp<long long>(a, kSiteFilesForced, 1000000000));
    } else if (f[0] == "site" && f.size() == 3 && ReadWhole(f[2], whole)) {
      state.site_files[ToLowerAscii(f[1])] = whole;
    } else if (f[0] == "data" && f.size() == 6 && TryParseInt(f[2], a) && TryParseInt(f[3], b) &&
               TryParseInt(f[4], c) && ReadWhole(f[5], whole)) {
      // Fields in order: name, listed size, listed minutes, local size, and whole or pending.
      state.data[ToLowerAscii(f[1])] = {{a, b}, whole, c};
    } else {
      throw unreadable;
    }
  }
  // Set only after every row parsed, so Existed tells a read file from a fresh empty state.
  state.existed_ = true;
  return state;
}

void DownloadState::Save(const std::string& site_folder) const {
  std::string text(kHeader);
  text += "\r\nversion\t" + std::to_string(site_version) + "\r\n";
  for (const auto& [name, whole] : site_files) text += "site\t" + name + "\t" + Word(whole) + "\r\n";
  for (const auto& [name, file] : data)
    text += "data\t" + name + "\t" + std::to_string(file.stamp.size) + "\t" + std::to_string(file.stamp.minutes) + "\t" +
            std::to_string(file.local_size) + "\t" + Word(file.whole) + "\r\n";
  WriteFileAtomically(JoinPath(site_folder, kDownloadStateFile), text);
}

}  // namespace sm
