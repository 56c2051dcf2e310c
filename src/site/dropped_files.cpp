// The intake of files delivered for a site in the desktop data folder: each
// named with the site's ID as prefix, taken into the site folder, and the
// delivered copy removed only once it is safely there.
#include <string>

#include "core/files.h"
#include "core/text.h"
#include "site/reg_site.h"
#include "site/safe_name.h"

namespace sm {
namespace {

// Copies each file matching the pattern to `to_folder`, named as `rename`
// says; a failed copy leaves the original for a later start.
template <typename Rename>
void TakeFiles(const std::string& from, std::string_view pattern, const std::string& to_folder, Rename rename) {
  for (const std::string& name : ListFiles(from, pattern)) {
    const std::string target = rename(name);
    if (!IsSafeLocalName(target)) continue;
    if (CopyFileReplacing(from + name, JoinPath(to_folder, target))) DeleteFile(from + name);
  }
}

}  // namespace

void TRegSite::ImportDroppedFiles(AppContext& ctx) {
  const std::string from = WithTrailingSlash(ctx.folders.desktop_data);
  const std::string& id = SiteID;
  // Without an ID every file of the folder would match.
  if (ctx.folders.desktop_data.empty() || id.empty() || !IsSafeLocalName(id) || !DirectoryExists(from)) return;
  const auto keep_name = [](const std::string& name) { return name; };
  const auto without_id = [&](const std::string& name) { return name.substr(id.size()); };

  TakeFiles(from, id + "*.smd", Folder, keep_name);
  const std::string batches = JoinPath(Folder, "batches");
  if (CreateDirectoryOneLevel(batches)) TakeFiles(from, id + "*.bch", batches, without_id);
  const std::string csv = JoinPath(Folder, "csvdata");
  if (CreateDirectoryOneLevel(csv)) TakeFiles(from, id + "*.csv", csv, without_id);
  // Site description files only with the ID in its exact letter case.
  for (const std::string& name : ListFiles(from, id + "*.ste")) {
    const std::string target = name.substr(id.size());
    if (name.compare(0, id.size(), id) != 0 || !IsSafeLocalName(target)) continue;
    if (CopyFileReplacing(from + name, JoinPath(Folder, target))) DeleteFile(from + name);
  }
  if (FileExists(from + id + "site.ini") && CopyFileReplacing(from + id + "site.ini", JoinPath(Folder, "site.ini")))
    DeleteFile(from + id + "site.ini");
  if (FileExists(from + "smt.dat") && CopyFileReplacing(from + "smt.dat", JoinPath(Path, "smt.dat")))
    DeleteFile(from + "smt.dat");
}

}  // namespace sm
