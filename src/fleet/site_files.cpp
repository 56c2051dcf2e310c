/*
 * Lists a site folder's day files without opening the site. ReadSiteFiles takes the sources from
 * site.ini's [DataSources] (or one default source), keeps each source whose fourth field is STE
 * and whose description file exists, and lists its files. StatFile and FileDay then give each
 * file's size, stamp and day. DefinitionStamp condenses the site's other inputs into one string,
 * and the files end up sorted by day, source and key.
 */
#include "fleet/site_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>

#include "core/comma_text.h"
#include "core/files.h"
#include "core/ini_file.h"
#include "core/text.h"
#include "logdata/crc32.h"
#include "logdata/data_file.h"
#include "logdata/data_file_name.h"
#include "logdata/log_mgr.h"
#include "logdata/site_description.h"
#include "logdata/site_log.h"

namespace sm {
namespace {

struct FileStat {
  int64_t size = 0, stamp = 0;
};

bool StatFile(const std::string& path, FileStat& out) {
  struct stat st {};
  // Only regular files count; a vanished file or a directory is skipped by the caller without a
  // problem entry.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  out.size = st.st_size;
  // Seconds and nanoseconds of the modification time joined: 5 s and 20 ns give 5000000020.
  out.stamp = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

// The day a file's records lie on: from its name, else from its header.
bool FileDay(const std::string& path, int64_t size, int64_t& day) {
  if (auto minute = DataFileNameMinute(FileNameOf(path))) {
    day = UtcDayOf(*minute);
    return true;
  }
  // An empty or oversized file is refused before it is read whole; any read or parse failure below
  // also gives false.
  if (size <= 0 || static_cast<size_t>(size) > kMaxDataFileBytes) return false;
  try {
    std::string bytes = ReadFileBytes(path);
    day = UtcDayOf(DataFileReader(bytes).FirstTime());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string Hex(uint32_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s(8, '0');
  // Zero-padded from the right end: 26 gives "0000001a".
  for (int i = 7; i >= 0; --i, n >>= 4) s[static_cast<size_t>(i)] = digits[n & 15];
  return s;
}

std::string FileOrEmpty(const std::string& path) { return FileExists(path) ? ReadFileBytes(path) : std::string(); }

std::string DefinitionStamp(const AppContext& ctx, const std::string& folder, const IniFile& site_ini) {
  std::string all = site_ini.ToText();
  // The NUL separators make moving bytes between parts change the stamp, for example text moved
  // from the end of site.ini to smuser.ini.
  all += '\0';
  if (FileExists(folder + "smt.dat"))
    all += ReadFileBytes(folder + "smt.dat");
  else if (ctx.global_template)
    all += ctx.global_template->ToText();
  all += '\0';
  all += FileOrEmpty(folder + "smuser.ini");
  all += '\0';
  all += std::to_string(ctx.startup.use_log_time) + "," + std::to_string(ctx.startup.gmt_offset) + "," +
         std::to_string(ctx.startup.report_interval);
  // CRC and total length, such as "0000001a-512"; it is never empty, so it always differs from the
  // empty definition of a newly made site row.
  return Hex(Crc32(all)) + "-" + std::to_string(all.size());
}

}  // namespace

SiteFiles ReadSiteFiles(const AppContext& ctx, const std::string& site_folder, size_t max_files) {
  const std::string folder = WithTrailingSlash(site_folder);
  if (!FileExists(folder + "site.ini")) throw std::runtime_error("No site.ini file found");
  IniFile site_ini(folder + "site.ini");
  SiteFiles out;
  out.definition = DefinitionStamp(ctx, folder, site_ini);
  std::vector<std::string> sources;
  for (auto& [key, value] : site_ini.Values("DataSources")) sources.push_back(value);
  out.proc_id = ReadProcId(site_ini);
  if (sources.empty()) sources.push_back(DefaultDataSource(folder, out.proc_id));

  for (const std::string& source : sources) {
    std::vector<std::string> fields = SplitCommaText(source);
    // The fields are the folder, the pattern given to ListFiles, the description file name and the
    // kind.
    if (fields.size() < 4 || !IEquals(fields[3], "STE")) continue;  // model and import files are no day files
    const std::string path = ResolveSourceFolder(fields[0], folder);
    const std::string description = path + fields[2];
    if (fields[2].empty() || !FileExists(description)) {
      out.problems.push_back("Site file not found : " + description);
      continue;
    }
    std::vector<LineProblem> ignored;
    SiteSource s;
    for (const auto& series : ParseSiteDescription(ReadFileBytes(description), ignored).series)
      s.ids.push_back(series.id);
    // The index is taken before the push, so DayFile.source always points at the matching entry in
    // out.sources.
    const size_t index = out.sources.size();
    out.sources.push_back(std::move(s));
    // Files in the site folder itself are keyed by bare name, so moving the whole folder keeps
    // their keys.
    const bool inside = AbsoluteFolder(path) == AbsoluteFolder(folder);
    for (const std::string& name : ListFiles(path, fields[1])) {
      // The cap counts files over all sources; reaching it stops only this source's listing.
      if (out.files.size() >= max_files) {
        out.problems.push_back("more than " + std::to_string(max_files) + " data files; the rest wait");
        break;
      }
      DayFile f;
      f.path = path + name;
      f.key = inside ? name : f.path;
      f.source = index;
      FileStat st;
      if (!StatFile(f.path, st)) continue;
      f.size = st.size;
      f.stamp = st.stamp;
      if (!FileDay(f.path, f.size, f.day)) {
        out.problems.push_back(f.path + ": not a readable data file");
        continue;
      }
      out.files.push_back(std::move(f));
    }
  }
  // The day order keeps each day's files contiguous for the sync; stable_sort keeps listing order
  // among equal keys.
  std::stable_sort(out.files.begin(), out.files.end(), [](const DayFile& a, const DayFile& b) {
    if (a.day != b.day) return a.day < b.day;
    if (a.source != b.source) return a.source < b.source;
    return a.key < b.key;
  });
  return out;
}

}  // namespace sm
