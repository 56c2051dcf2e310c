#include "download/site_download.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "core/comma_text.h"
#include "core/files.h"
#include "core/ini_file.h"
#include "core/text.h"
#include "download/access_list.h"
#include "download/crypt.h"
#include "download/data_file_batch.h"
#include "download/name_scrambler.h"
#include "download/reg_site_download.h"
#include "download/remote_file.h"
#include "site/safe_name.h"

namespace sm {
namespace {

// Whether a listed (server) name ends with the scrambled extension.
bool HasServerExtension(const std::string& listed, std::string_view plain_extension) {
  const size_t dot = listed.rfind('.');
  return dot != std::string::npos && listed.substr(dot) == ScrambleName(plain_extension);
}

// The site-file number of "site<N>.<ext>": -1 when it is not a number.
int SiteFileNumber(std::string plain) {
  const size_t dot = plain.find('.');
  if (dot != std::string::npos) plain.erase(dot, 4);
  plain.erase(0, std::min<size_t>(4, plain.size()));
  long long number = -1;
  if (plain.empty() || !TryParseInt(plain, number) || number < 0 || number > 1000000000) return -1;
  return static_cast<int>(number);
}


bool IsSiteDescription(const std::string& plain) { return IniFile::FromText(plain).SectionExists("Airspaces"); }

}  // namespace

std::string AccessMessage(int code) {
  static const char* const kMessages[] = {"",
                                          "No new data",
                                          "Incorrect access format",
                                          "Access string decryption error",
                                          "No access details",
                                          "No user match",
                                          "No access permissions",
                                          "Wrong server",
                                          "Access file not found",
                                          "Unable to locate find file on base server",
                                          "Site not registered on base server",
                                          "Access File Retrieval Error",
                                          "Access File Decryption Error"};
  return code >= 0 && code <= 12 ? kMessages[code] : "";
}

TSiteDownload::TSiteDownload(AppContext& ctx, TFtpByHttp& http, DownloadLog& log, DownloadProgress& progress,
                             std::string user_name, std::string password)
    : ctx_(ctx), http_(http), log_(log), progress_(progress), user_name_(std::move(user_name)),
      password_(std::move(password)) {}

std::string TSiteDownload::DisplayName(const TRegSite& site) const { return ProperCase(site.Name); }

// A local file that differs only in letter case keeps its spelling. Each
// folder is read once per site, not once per file.
std::string TSiteDownload::ExistingSpelling(const std::string& path) {
  const std::string folder = FolderOf(path);
  auto known = spellings_.find(folder);
  if (known == spellings_.end()) {
    known = spellings_.emplace(folder, std::map<std::string, std::string>{}).first;
    for (const std::string& name : ListFiles(folder, "*")) known->second.emplace(ToLowerAscii(name), name);
  }
  const auto [spelt, is_new] = known->second.emplace(ToLowerAscii(FileNameOf(path)), FileNameOf(path));
  return is_new ? path : folder + spelt->second;
}

// One cipher per key for the whole site: deriving the key and fetching the
// algorithms costs more than deciphering a data file.
const TCrypt& TSiteDownload::CryptFor(const std::string& key) {
  auto found = crypts_.find(key);
  if (found == crypts_.end()) {
    if (!cipher_) cipher_ = std::make_shared<const CipherLibrary>();
    found = crypts_.emplace(key, std::make_unique<TCrypt>(cipher_, key)).first;
  }
  return *found->second;
}

bool TSiteDownload::DownloadSite(TRegSite& site) {
  spellings_.clear();
  crypts_.clear();
  site.Stage = 1;
  site.FilesDownloaded = 0;
  site.DataFilesDownloaded = 0;
  const std::string name = DisplayName(site);
  progress_.ShowProgress(std::nullopt, "Verifying user access...", LogMode::Status);
  const int code = CheckAccess(site);
  if (code != kAccessGranted) {
    progress_.ShowProgress("Error :  " + name + " - " + AccessMessage(code), " ", LogMode::Message);
    return code != kAccessRetrievalError;
  }
  site.Stage = 2;
  if ((site.Access & 2) == 0) {
    progress_.ShowProgress(std::nullopt, "Error :  " + name + " - no read permission ", LogMode::Status);
    return true;
  }
  site.Stage = 3;
  progress_.ShowProgress(std::nullopt, "User access verified", LogMode::Status);
  try {
    http_.ChangeDir(DataDir(site, ServerPath));
    http_.List();
  } catch (const std::exception&) {
    progress_.ShowProgress("Error :  Site " + name + " - no data directory", " ", LogMode::Message);
    return true;
  }
  site.Stage = 4;
  progress_.ShowProgress(name + " : Checking for new data...", " ", LogMode::Message);
  GetNewData(site);
  progress_.ShowProgress(std::nullopt, "Updating site files...", LogMode::Status);
  UpdateSiteFiles(site);
  progress_.ShowProgress(std::nullopt, "Updating additional data sources...", LogMode::Status);
  UpdateExtraFiles(site, JoinPath(site.Folder, "csvdata") + "/", "csv");
  UpdateExtraFiles(site, JoinPath(site.Folder, "batches") + "/", "bch");
  UpdateExtraFiles(site, JoinPath(site.Folder, "smcdata") + "/", "smc");
  progress_.ShowProgress(std::nullopt, " ", LogMode::Nothing);
  return true;
}

int TSiteDownload::CheckAccess(TRegSite& site) {
  std::string list;
  try {
    list = http_.Get(SiteDir(site, ServerPath) + ScrambleName("acc.dat"));
  } catch (const EFtpCancelledError&) {
    throw;
  } catch (const std::exception&) {
    return kAccessRetrievalError;
  }
  std::vector<AccessListRecord> records;
  try {
    records = ReadAccessList(TCrypt(kAccessListKey).DecryptChecked(std::move(list)));
  } catch (const CryptError&) {
    return kAccessFileDecryptionError;
  } catch (const std::exception&) {
    return kAccessBadFormat;
  }
  site.Access = 0;
  site.DataKey.clear();
  for (const AccessListRecord& record : records) {
    if (record.user != user_name_) continue;
    std::string text;
    try {
      text = DecryptAccessRecord(record, password_);
    } catch (const std::exception&) {
      return kAccessDecryptionError;
    }
    if (text.empty()) return kAccessNoDetails;
    const std::vector<std::string> fields = SplitCommaText(text);
    long long flags = 0;
    if (fields.size() < 3 || fields[0] != "STATUS" || !TryParseInt(fields[1], flags)) return kAccessBadFormat;
    site.Access = static_cast<int>(flags);
    site.DataKey = fields[2];
    return site.Access == 0 ? kAccessNoPermissions : kAccessGranted;
  }
  return kAccessNoUserMatch;
}

bool TSiteDownload::AcceptName(const std::string& plain) {
  if (IsSafeLocalName(plain)) return true;
  ReportError(ctx_, "Download: refused the file name \"" + plain + "\" from the server", 100);
  log_.File("Failed", plain);
  return false;
}

void TSiteDownload::GetNewData(TRegSite& site) {
  const TDateTime last = site.settings->ReadFloat("LastSMDDownload", 0);
  std::vector<TRemoteFile> files;
  for (const THTMLDirEntry& entry : http_.Listing().Entries()) {
    if (entry.IsDirectory || !HasServerExtension(entry.Name, ".smd")) continue;
    const std::string plain = UnscrambleName(entry.Name);
    if (!AcceptName(plain)) continue;
    const std::optional<TDateTime> time = DataFileTime(plain);
    if (!time) {
      // A name without a time can never be placed in the sequence.
      log_.File("Failed", plain);
      continue;
    }
    files.push_back({plain, entry.Name, entry.Size, *time});
  }
  std::stable_sort(files.begin(), files.end(), [](const TRemoteFile& a, const TRemoteFile& b) { return a.Time < b.Time; });
  const auto first = std::find_if(files.begin(), files.end(), [&](const TRemoteFile& f) { return f.Time > last; });
  if (first == files.end()) return;
  const std::string name = DisplayName(site);
  progress_.ShowProgress(name + " : Retrieving new data...", " ", LogMode::Message);
  const int m = static_cast<int>(files.end() - first);
  // The mark is stored with each commit of the files it covers, also when
  // a cancellation ends the loop.
  DataFileBatch batch(site.Folder, [&site](TDateTime mark) {
    site.LastSMDDownload = mark;
    site.settings->WriteFloat("LastSMDDownload", mark);
  });
  const FileWriter write = [&batch](const std::string& path, const std::string& bytes) { batch.Add(path, bytes); };
  bool unbroken = true;  // no file has failed yet
  int k = 0;
  for (auto f = first; f != files.end(); ++f) {
    progress_.ShowProgress(std::nullopt, "Data file " + std::to_string(++k) + " of " + std::to_string(m),
                           LogMode::Nothing);
    const bool ok =
        DownloadFile(site, DataDir(site, ServerPath), f->Name, site.DataKey, JoinPath(site.Folder, f->Name), {}, write);
    // The mark moves only over an unbroken run of fetched files, so the
    // next run fetches a failed one again.
    if (ok && unbroken) batch.SetMark(f->Time);
    unbroken = unbroken && ok;
  }
  batch.Commit();
}

void TSiteDownload::UpdateSiteFiles(TRegSite& site) {
  int number = -1;
  std::string site_file;
  for (const THTMLDirEntry& entry : http_.Listing().Entries()) {
    const std::string plain = UnscrambleName(entry.Name);
    if (entry.IsDirectory || plain.rfind("site", 0) != 0) continue;
    const int n = SiteFileNumber(plain);
    if (n > number) {
      number = n;
      site_file = plain;
    }
  }
  if (number < 0 || number == site.Version || !AcceptName(site_file)) return;

  const std::string data_dir = DataDir(site, ServerPath);
  progress_.ShowProgress(std::nullopt, "Site files (1)", LogMode::Nothing);
  if (!DownloadFile(site, data_dir, site_file, site.DataKey, JoinPath(site.Folder, "site.ini"), IsSiteDescription))
    return;
  site.Version = number;
  site.ProcID = IniFile(JoinPath(site.Folder, "site.ini")).ReadString("Site", "ProcID", "");
  // The user's overrides belong to the old definition; kept aside, not lost.
  const std::string user_file = ExistingSpelling(JoinPath(site.Folder, "smuser.ini"));
  if (FileExists(user_file)) std::rename(user_file.c_str(), JoinPath(site.Folder, "smuser.bak").c_str());
  for (const THTMLDirEntry& entry : http_.Listing().Entries()) {
    if (entry.IsDirectory || !HasServerExtension(entry.Name, ".ste")) continue;
    const std::string plain = UnscrambleName(entry.Name);
    if (!AcceptName(plain)) continue;
    // Names come back lower-case; the site description keeps ProcID's case.
    const std::string local = IEquals(plain, site.ProcID + ".ste") && IsSafeLocalName(site.ProcID + ".ste")
                                  ? site.ProcID + ".ste"
                                  : plain;
    progress_.ShowProgress(std::nullopt, "Site files (2)", LogMode::Nothing);
    if (DownloadFile(site, data_dir, plain, site.DataKey, JoinPath(site.Folder, local))) site.HasSiteFile = true;
  }
  const std::string template_path = ctx_.global_template && !ctx_.global_template->Path().empty()
                                        ? ctx_.global_template->Path()
                                        : ctx_.folders.main_log_dir + "smt.dat";
  ctx_.global_template.reset();
  progress_.ShowProgress(std::nullopt, "Site files (3)", LogMode::Nothing);
  DownloadFile(site, ServerPath, "smt.dat", std::string(kAccessListKey), template_path);
  if (FileExists(template_path)) ctx_.global_template = std::make_unique<IniFile>(template_path);
}

void TSiteDownload::UpdateExtraFiles(TRegSite& site, const std::string& folder, const std::string& extension) {
  if (!DirectoryExists(folder) && !CreateDirectoryOneLevel(folder))
    throw std::runtime_error("Cannot create the folder " + folder);
  const std::string index_path = JoinPath(site.Folder, kExtraFilesIndex);
  IniFile index(index_path);
  // What cannot be read is never rewritten.
  if (FileExists(index_path) && !index.Exists()) {
    ReportError(ctx_, "Download: cannot read " + index_path, 100);
    return;
  }
  const std::string section = "Remote " + ToUpperAscii(extension) + " Files";
  const std::vector<std::string> known = index.Keys(section);
  std::vector<std::string> seen;
  for (const THTMLDirEntry& entry : http_.Listing().Entries()) {
    const std::string plain = UnscrambleName(entry.Name);
    if (entry.IsDirectory || !IContains(plain, "." + ToLowerAscii(extension))) continue;
    if (!AcceptName(plain)) continue;
    seen.push_back(plain);
    const long long stamp = Truncate(entry.Modified);
    if (index.ReadInteger(section, plain, 0) == stamp) continue;
    if (DownloadFile(site, DataDir(site, ServerPath), plain, site.DataKey, folder + plain)) {
      index.WriteInteger(section, plain, stamp);
      index.Save();
    }
  }
  bool dropped = false;
  for (const std::string& key : known) {
    if (std::any_of(seen.begin(), seen.end(), [&](const std::string& s) { return IEquals(s, key); })) continue;
    index.DeleteKey(section, key);
    dropped = true;
  }
  if (dropped) index.Save();
}

bool TSiteDownload::DownloadFile(TRegSite& site, const std::string& directory, const std::string& plain_name,
                                 const std::string& key, const std::string& local_path, const ContentCheck& check,
                                 const FileWriter& write) {
  log_.File("Downloading", plain_name);
  std::string plain;
  try {
    const std::string& enciphered = http_.Get(directory + ScrambleName(plain_name));
    plain = CryptFor(key).DecryptChecked(enciphered);
    if (check && !check(plain)) throw std::runtime_error("refused content");
  } catch (const EFtpCancelledError&) {
    throw;
  } catch (const std::exception&) {
    log_.File("Failed", plain_name);
    progress_.ShowProgress(std::nullopt, "Failed : " + plain_name, LogMode::Nothing);
    return false;
  }
  const std::string target = ExistingSpelling(local_path);
  if (write)
    write(target, plain);
  else
    WriteFileAtomically(target, plain);
  ++site.FilesDownloaded;
  if (IContains(target, ".smd")) ++site.DataFilesDownloaded;
  log_.File("Downloaded", plain_name);
  return true;
}

}  // namespace sm
