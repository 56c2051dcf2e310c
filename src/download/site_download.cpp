/*
 * Downloads one registered site from the server. DownloadSite checks the user's record in the
 * site's access list, lists the site's data folder, then fetches new data files, the newest
 * site-file version and the additional csv, bch and smc files, deciphering each with the data key
 * taken from the access record. A DownloadState kept in the site folder records which files
 * arrived whole, so a run that stops, fails or times out later fetches only what is still pending.
 * The spelling and cipher caches, the failure count and the stop reason are reset at the start of
 * every DownloadSite. GivenUp is checked before each fetch.
 */
#include "download/site_download.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <map>
#include <vector>

#include "core/comma_text.h"
#include "core/files.h"
#include "core/ini_file.h"
#include "core/leftovers.h"
#include "core/ordered_worker.h"
#include "core/text.h"
#include "download/access_list.h"
#include "download/crypt.h"
#include "download/data_file_batch.h"
#include "download/name_scrambler.h"
#include "download/reg_site_download.h"
#include "download/remote_file.h"
#include "logdata/site_leftovers.h"
#include "site/safe_name.h"

namespace sm {
namespace {

// Whether a listed (server) name ends with the scrambled extension.
bool HasServerExtension(const std::string& listed, std::string_view plain_extension) {
  // Only the text from the last dot on is compared, against the scrambled form of the extension; a
  // name without a dot never matches.
  const size_t dot = listed.rfind('.');
  return dot != std::string::npos && listed.substr(dot) == ScrambleName(plain_extension);
}

// The site-file number of "site<N>.<ext>": -1 when it is not a number.
int SiteFileNumber(std::string plain) {
  const size_t dot = plain.find('.');
  // Example: "site12.ini" loses the dot and up to three characters after it, then its first four
  // characters, leaving "12"; "site.ini" leaves nothing and gives -1.
  if (dot != std::string::npos) plain.erase(dot, 4);
  plain.erase(0, std::min<size_t>(4, plain.size()));
  long long number = -1;
  // The upper bound keeps every accepted number within an int.
  if (plain.empty() || !TryParseInt(plain, number) || number < 0 || number > 1000000000) return -1;
  return static_cast<int>(number);
}


// A site.ini names its site in [Site]; airspaces may come later (a site
// made from imported data has none yet).
std::optional<std::string> SiteDescriptionProblem(const std::string& plain) {
  if (IniFile::FromText(plain).SectionExists("Site")) return std::nullopt;
  return "not a site description";
}

// Whether a body of `bytes` may be the file a listing showed: the same
// length, within what the listing's rounding hides.
std::optional<std::string> BodyDisagrees(int64_t bytes, int64_t listed, int64_t step) {
  // Example: a listing of 1000 bytes with a step of 100 accepts a body of 950, while 1100 differs
  // by 100, which is not below the step, and is refused. A step below 1 counts as 1, so only the
  // exact length passes; a listed size of 0 or less skips the check.
  if (listed <= 0 || std::llabs(bytes - listed) < std::max<int64_t>(step, 1)) return std::nullopt;
  return "the server sent " + std::to_string(bytes) + " bytes where its listing shows " + std::to_string(listed) +
         ": a stale copy, fetched again next time";
}

// Deciphers (the padding must check out) and checks; safe on any thread.
Deciphered DecipherChecked(const TCrypt& crypt, std::string enciphered, const ContentCheck& check) {
  Deciphered result;
  try {
    std::string plain = crypt.DecryptChecked(std::move(enciphered));
    // Without a check every plain text passes; a check's message becomes the reason and the plain
    // text is dropped.
    if (std::optional<std::string> refused = check ? check(plain) : std::nullopt)
      result.reason = std::move(*refused);
    else
      result.plain = std::move(plain);
  } catch (const CryptError&) {
    // CryptError is caught ahead of the general case, so a padding failure gets its own reason.
    result.reason = "does not decipher: wrong key?";
  } catch (const std::exception& e) {
    result.reason = e.what();
  }
  return result;
}

}  // namespace

DownloadBounds DownloadBounds::Read(const TIniReg& settings) {
  DownloadBounds bounds;
  constexpr int kWeek = 7 * 24 * 60;
  // Values outside one minute to one week are clamped: 0 becomes 1, and 20000 becomes 10080.
  bounds.site_minutes = static_cast<int>(std::clamp<long long>(settings.ReadInteger("DownloadSiteMinutes", 30), 1, kWeek));
  bounds.run_minutes = static_cast<int>(std::clamp<long long>(settings.ReadInteger("DownloadRunMinutes", 120), 1, kWeek));
  return bounds;
}

bool TSiteDownload::GivenUp() {
  // Once set, the reason holds for the rest of the site, so every later fetch is skipped without
  // being logged again.
  if (!stop_reason_.empty()) return true;
  const auto now = std::chrono::steady_clock::now();
  // Time-outs are tested first, then the site deadline, then the run deadline; the first that
  // applies gives the reason.
  if (time_outs_in_a_row_ >= kTimeOutsBeforeGivingUp)
    stop_reason_ = "stopped after " + std::to_string(time_outs_in_a_row_) + " time-outs in a row";
  else if (now >= site_deadline_)
    stop_reason_ = "stopped after " + std::to_string(Bounds.site_minutes) + " minutes (DownloadSiteMinutes)";
  else if (now >= RunDeadline)
    stop_reason_ = "stopped: the run took " + std::to_string(Bounds.run_minutes) + " minutes (DownloadRunMinutes)";
  else
    return false;
  stop_reason_ += "; the rest comes with the next run";
  log_.Step("Stopped : " + stop_reason_);
  Problem(stop_reason_);
  return true;
}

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
  // Codes 0 to 12 index the table; any other code gives an empty message, as 0 does.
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
    // The folder is listed once and mapped by lower-case name, so a folder holding "Day-1.SMD"
    // answers a request for "day-1.smd" with folder + "Day-1.SMD".
    known = spellings_.emplace(folder, std::map<std::string, std::string>{}).first;
    for (const std::string& name : ListFiles(folder, "*")) known->second.emplace(ToLowerAscii(name), name);
  }
  // A name not yet present is entered with the spelling asked for, so later calls agree with the
  // file that is about to be written.
  const auto [spelt, is_new] = known->second.emplace(ToLowerAscii(FileNameOf(path)), FileNameOf(path));
  return is_new ? path : folder + spelt->second;
}

bool TSiteDownload::HasLocal(const std::string& folder, const std::string& name, int64_t size) {
  std::error_code ec;
  const auto local = std::filesystem::file_size(ExistingSpelling(JoinPath(folder, name)), ec);
  // A negative size accepts any local length; otherwise the length must equal it exactly.
  return !ec && (size < 0 || static_cast<int64_t>(local) == size);
}

// One cipher per key for the whole site: deriving the key and fetching the
// algorithms costs more than deciphering a data file.
const TCrypt& TSiteDownload::CryptFor(const std::string& key) {
  auto found = crypts_.find(key);
  if (found == crypts_.end()) {
    // The cipher library is made on first need and kept across sites; DownloadSite drops only the
    // per-key ciphers.
    if (!cipher_) cipher_ = std::make_shared<const CipherLibrary>();
    found = crypts_.emplace(key, std::make_unique<TCrypt>(cipher_, key)).first;
  }
  return *found->second;
}

bool TSiteDownload::DownloadSite(TRegSite& site) {
  spellings_.clear();
  crypts_.clear();
  problem_.clear();
  failed_files_ = 0;
  time_outs_in_a_row_ = 0;
  stop_reason_.clear();
  // The site deadline starts here, so each site gets its full DownloadSiteMinutes, while
  // RunDeadline is not changed here and stays common to every site.
  site_deadline_ = std::chrono::steady_clock::now() + std::chrono::minutes(Bounds.site_minutes);
  // Stage records how far the site got: 1 before the access check, 2 once access is granted, 3
  // once read permission is seen, 4 once the data folder is listed.
  site.Stage = 1;
  site.FilesDownloaded = 0;
  site.DataFilesDownloaded = 0;
  const std::string name = DisplayName(site);
  progress_.ShowProgress(std::nullopt, "Verifying user access...", LogMode::Status);
  const int code = CheckAccess(site);
  if (code != kAccessGranted) {
    progress_.ShowProgress("Error :  " + name + " - " + AccessMessage(code), " ", LogMode::Message);
    Problem(AccessMessage(code));
    // Only a failure to fetch the access list returns false; every other refusal, like every
    // outcome further down, returns true.
    return code != kAccessRetrievalError;
  }
  site.Stage = 2;
  // The value 2 is the read bit; the records the publisher writes carry 3.
  if ((site.Access & 2) == 0) {
    progress_.ShowProgress(std::nullopt, "Error :  " + name + " - no read permission ", LogMode::Status);
    Problem("no read permission");
    return true;
  }
  site.Stage = 3;
  progress_.ShowProgress(std::nullopt, "User access verified", LogMode::Status);
  try {
    http_.ChangeDir(DataDir(site, ServerPath));
    http_.List();
  } catch (const EFtpCancelledError&) {
    throw;
  } catch (const std::exception&) {
    progress_.ShowProgress("Error :  Site " + name + " - no data directory", " ", LogMode::Message);
    Problem("no data directory (" + http_.FailureReason() + ")");
    return true;
  }
  site.Stage = 4;
  progress_.ShowProgress(name + " : Checking for new data...", " ", LogMode::Message);
  // What a killed run (or any other writer) left behind goes before
  // anything new is written.
  SweepSiteLeftovers(site.Folder, ProgramStartTime());
  DataFileBatch::RemoveLeftovers(site.Folder);
  DownloadState state;
  try {
    // An unreadable state ends the site here rather than being replaced, so what it recorded is
    // not lost.
    state = DownloadState::Load(site.Folder);
  } catch (const std::exception& e) {
    progress_.ShowProgress("Error :  " + name + " - " + e.what(), " ", LogMode::Message);
    Problem(e.what());
    return true;
  }
  // Every step from here on works from the listing taken above; data files come first, then the
  // site files, then the additional files.
  GetNewData(site, state);
  progress_.ShowProgress(std::nullopt, "Updating site files...", LogMode::Status);
  UpdateSiteFiles(site, state);
  progress_.ShowProgress(std::nullopt, "Updating additional data sources...", LogMode::Status);
  UpdateExtraFiles(site, JoinPath(site.Folder, "csvdata") + "/", "csv");
  UpdateExtraFiles(site, JoinPath(site.Folder, "batches") + "/", "bch");
  UpdateExtraFiles(site, JoinPath(site.Folder, "smcdata") + "/", "smc");
  if (failed_files_ > 0) Problem(std::to_string(failed_files_) + " file(s) failed");
  progress_.ShowProgress(std::nullopt, " ", LogMode::Nothing);
  return true;
}

void TSiteDownload::Problem(const std::string& reason) {
  // Only the first problem is kept, so the site is reported with its earliest failure.
  if (problem_.empty()) problem_ = reason;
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
    // A file that does not decipher and one whose text is not an access list give different codes.
    records = ReadAccessList(TCrypt(kAccessListKey).DecryptChecked(std::move(list)));
  } catch (const CryptError&) {
    return kAccessFileDecryptionError;
  } catch (const std::exception&) {
    return kAccessBadFormat;
  }
  // Access and DataKey are cleared first, so a site whose record is missing or broken keeps no key
  // from an earlier run.
  site.Access = 0;
  site.DataKey.clear();
  for (const AccessListRecord& record : records) {
    // The first record of this user decides; a later record of the same user is never read.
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
    // The text reads "STATUS,<flags>,<key>": "STATUS,3," followed by a 32-digit key gives Access 3
    // and that key. Fields after the third are ignored.
    if (fields.size() < 3 || fields[0] != "STATUS" || !TryParseInt(fields[1], flags)) return kAccessBadFormat;
    site.Access = static_cast<int>(flags);
    site.DataKey = fields[2];
    // Any non-zero flags grant access here; whether they include reading is tested by
    // DownloadSite.
    return site.Access == 0 ? kAccessNoPermissions : kAccessGranted;
  }
  return kAccessNoUserMatch;
}

bool TSiteDownload::AcceptName(const std::string& plain) {
  if (IsSafeLocalName(plain)) return true;
  // A refused name also counts among the failed files, through Fail.
  ReportError(ctx_, "Download: refused the file name \"" + plain + "\" from the server", 100);
  Fail(plain, "not a plain file name");
  return false;
}

namespace {

// A data file of the listing with what its listing shows.
struct ListedDataFile {
  TRemoteFile file;
  FileStamp stamp;
  bool dated = false;
  int64_t size_step = 1;
};

// Later than any clock that is merely a little off.
bool InFuture(TDateTime time, TDateTime now) { return time > now + 1; }

// The size a plain file of `size` bytes has enciphered (or with no key).
bool SizeFits(int64_t listed, int64_t plain) {
  // Example: a 100-byte plain file fits a listing of (100/8+1)*8+4 = 108 bytes, or of 100+4 = 104
  // bytes.
  return listed == (plain / 8 + 1) * 8 + 4 || listed == plain + 4;
}

}  // namespace

void TSiteDownload::StoreMark(TRegSite& site, const DownloadState& state) {
  // Only files that arrived, and none dated past a sane clock: the mark is
  // for those who read it (the slow-download notice); it decides nothing.
  const TDateTime now = ctx_.clock.Now();
  TDateTime mark = 0;
  for (const auto& [name, file] : state.data) {
    // Files still pending never move the mark.
    if (!file.whole) continue;
    const std::optional<TDateTime> time = DataFileTime(name);
    if (time && !InFuture(*time, now) && *time > mark) mark = *time;
  }
  // A mark of 0 or an unchanged mark leaves the settings unwritten.
  if (mark <= 0 || mark == site.LastSMDDownload) return;
  site.LastSMDDownload = mark;
  site.settings->WriteFloat("LastSMDDownload", mark);
}

void TSiteDownload::GetNewData(TRegSite& site, DownloadState& state) {
  const TDateTime now = ctx_.clock.Now();
  std::vector<ListedDataFile> files;
  for (const THTMLDirEntry& entry : http_.Listing().Entries()) {
    if (entry.IsDirectory || !HasServerExtension(entry.Name, ".smd")) continue;
    const std::string plain = UnscrambleName(entry.Name);
    if (!AcceptName(plain)) continue;
    const std::optional<TDateTime> time = DataFileTime(plain);
    if (!time) {
      // A name without a time can never be placed in the sequence.
      Fail(plain, "no date and time in its name");
      continue;
    }
    files.push_back({{plain, entry.Name, entry.Size, *time},
                     StampOf(entry.Size, entry.Modified, entry.Dated),
                     entry.Dated,
                     entry.SizeStep});
  }
  // Equal times keep their listing order; files are fetched and placed oldest first.
  std::stable_sort(files.begin(), files.end(),
                   [](const ListedDataFile& a, const ListedDataFile& b) { return a.file.Time < b.file.Time; });

  // A site downloaded before the state was kept: what the old mark covers
  // and is here whole (its size fits the listing's) needs no second fetch.
  if (!state.Existed() && site.LastSMDDownload > 0) {
    for (const ListedDataFile& f : files) {
      if (f.file.Time > site.LastSMDDownload) continue;
      const std::string local = ExistingSpelling(JoinPath(site.Folder, f.file.Name));
      std::error_code ec;
      const auto size = std::filesystem::file_size(local, ec);
      // A dated listing whose size does not fit the local file leaves that file unrecorded, so it
      // is fetched again; an undated listing accepts the local file at any size.
      if (ec || (f.dated && !SizeFits(f.stamp.size, static_cast<int64_t>(size)))) continue;
      state.data[ToLowerAscii(f.file.Name)] = {f.stamp, true, static_cast<int64_t>(size)};
    }
  }
  // A listing without sizes and dates cannot show a day file growing: the
  // newest day that is not in the future is fetched on every run.
  std::optional<int64_t> live_day;
  // As the files are in time order, live_day ends as the day of the newest undated file that is
  // not in the future.
  for (const ListedDataFile& f : files)
    if (!f.dated && !InFuture(f.file.Time, now)) live_day = Truncate(f.file.Time);

  std::vector<const ListedDataFile*> wanted;
  for (const ListedDataFile& f : files) {
    const auto known = state.data.find(ToLowerAscii(f.file.Name));
    // A file counts as fetched only when the state has it whole, the local file still has the
    // recorded size, and either its listed stamp is unchanged or, for an undated listing, it does
    // not belong to the live day.
    const bool fetched = known != state.data.end() && known->second.whole &&
                         HasLocal(site.Folder, f.file.Name, known->second.local_size) &&
                         (f.dated ? known->second.stamp == f.stamp : Truncate(f.file.Time) != live_day);
    if (!fetched) wanted.push_back(&f);
  }
  if (wanted.empty()) {
    // With nothing to fetch, the state is saved only when it is new, so entries taken over from
    // the old mark are kept.
    if (!state.Existed()) state.Save(site.Folder);
    StoreMark(site, state);
    return;
  }
  const std::string name = DisplayName(site);
  progress_.ShowProgress(name + " : Retrieving new data...", " ", LogMode::Message);
  const int m = static_cast<int>(wanted.size());
  // The state is stored with each commit of the files it covers, also when
  // a cancellation ends the loop.
  DataFileBatch batch(site.Folder, [&] {
    state.Save(site.Folder);
    StoreMark(site, state);
  });
  // Deciphering, checking and writing run on a second thread, file after
  // file in order, while this one fetches the next: the fetch is the only
  // wait. A few fetched files wait at most, so memory stays bounded.
  struct Fetched {
    const ListedDataFile* file = nullptr;
    std::optional<std::string> enciphered;  // none: the fetch failed (and was logged)
  };
  // The cipher is looked up here once, before the worker starts, and the worker only uses the
  // reference.
  const TCrypt& crypt = CryptFor(site.DataKey);
  // Runs on the worker for each fetched item, in the order the items were added.
  const auto place = [&](Fetched& fetched) {
    const ListedDataFile* f = fetched.file;
    const std::string key = ToLowerAscii(f->file.Name);
    const std::optional<std::string> plain =
        fetched.enciphered ? Accept(f->file.Name, DecipherChecked(crypt, std::move(*fetched.enciphered), {}))
                           : std::nullopt;
    if (!plain) {
      // Pending: the next run fetches it again, alone.
      state.data[key] = {f->stamp, false};
      return;
    }
    const std::string target = ExistingSpelling(JoinPath(site.Folder, f->file.Name));
    const auto size = static_cast<int64_t>(plain->size());
    // Marking the file whole and counting it happen in this callback, handed to the batch, rather
    // than here.
    batch.Add(target, *plain, [this, &site, &state, key, target, f, size] {
      Placed(site, target, f->file.Name);
      state.data[key] = {f->stamp, true, size};
    });
  };
  constexpr size_t kFetchedWaiting = 8;
  OrderedWorker<Fetched> placer(place, kFetchedWaiting);
  int k = 0;
  try {
    for (const ListedDataFile* f : wanted) {
      // Files the loop does not reach keep their earlier state and are wanted again by the next
      // run.
      if (GivenUp()) break;
      progress_.ShowProgress(std::nullopt, "Data file " + std::to_string(++k) + " of " + std::to_string(m),
                             LogMode::Nothing);
      ExpectedFile expected;
      expected.listed_size = f->file.Size;
      expected.listed_step = f->size_step;
      // A failed fetch still goes to the worker, in its place in the order, where it is recorded
      // as pending.
      placer.Add({f, FetchEnciphered(DataDir(site, ServerPath), f->file.Name, expected)});
    }
  } catch (const EFtpCancelledError&) {
    // What arrived before Cancel is kept.
    placer.Finish();
    throw;
  }
  // Finish waits for the worker first, so every file is in the batch before the commit and the
  // final save of the state.
  placer.Finish();
  batch.Commit();
  state.Save(site.Folder);
  StoreMark(site, state);
}

int LocalSiteVersion(const std::string& site_folder) {
  const std::string path = JoinPath(site_folder, "site.ini");
  // No site.ini gives -1; a missing Version counts as 1, and the value is clamped to 0 through
  // 1000000000.
  if (!FileExists(path)) return -1;
  const long long version = IniFile(path).ReadInteger("Site", "Version", 1);
  return static_cast<int>(std::clamp<long long>(version, 0, 1000000000));
}

void TSiteDownload::UpdateSiteFiles(TRegSite& site, DownloadState& state) {
  int number = -1;
  std::string site_file;
  for (const THTMLDirEntry& entry : http_.Listing().Entries()) {
    const std::string plain = UnscrambleName(entry.Name);
    // Any entry whose plain name begins with "site" is a candidate and the highest number wins:
    // "site12.ini" beats "site3.ini". A name whose number does not parse gives -1 and never wins.
    if (entry.IsDirectory || plain.rfind("site", 0) != 0) continue;
    const int n = SiteFileNumber(plain);
    if (n > number) {
      number = n;
      site_file = plain;
    }
  }
  // Without a numbered site file there is no version to compare with, so no site file is fetched.
  if (number < 0 || !AcceptName(site_file)) return;

  const int local_version = LocalSiteVersion(site.Folder);
  // Before the state was kept, the site files matched the local version.
  if (!state.Existed() && state.site_version == kNoSiteFiles) state.site_version = local_version;
  std::vector<std::string> stes;
  for (const THTMLDirEntry& entry : http_.Listing().Entries())
    if (!entry.IsDirectory && HasServerExtension(entry.Name, ".ste")) {
      const std::string plain = UnscrambleName(entry.Name);
      if (AcceptName(plain)) stes.push_back(plain);
    }
  // Any version different from the stored one restarts the list of pending files, and it is saved
  // at once.
  if (number != state.site_version) {
    // A new version: each of its files is pending until it arrives whole.
    state.site_version = number;
    // site.ini and smt.dat are pending with every new version, along with each .ste file the
    // listing shows.
    state.site_files = {{"site.ini", false}, {"smt.dat", false}};
    for (const std::string& ste : stes) state.site_files[ToLowerAscii(ste)] = false;
    state.Save(site.Folder);
  }
  const auto pending = [&](const std::string& name) {
    const auto f = state.site_files.find(ToLowerAscii(name));
    return f != state.site_files.end() && !f->second;
  };
  // Saving after each arrival keeps what came even when the run stops before the end.
  const auto arrived = [&](const std::string& name) {
    state.site_files[ToLowerAscii(name)] = true;
    state.Save(site.Folder);
  };
  const std::string data_dir = DataDir(site, ServerPath);
  if (pending("site.ini")) {
    progress_.ShowProgress(std::nullopt, "Site files (1)", LogMode::Nothing);
    // When site.ini fails, the .ste files and the template are left pending too, until the
    // description has arrived.
    if (!DownloadFile(site, data_dir, site_file, site.DataKey, JoinPath(site.Folder, "site.ini"),
                      {.check = SiteDescriptionProblem}))
      return;
    site.ProcID = IniFile(JoinPath(site.Folder, "site.ini")).ReadString("Site", "ProcID", "");
    // The user's overrides belong to the old definition; kept aside, not
    // lost, and only when the definition really is a newer one.
    const std::string user_file = ExistingSpelling(JoinPath(site.Folder, "smuser.ini"));
    // The overrides are moved only when a local version existed and the downloaded number is
    // higher than it.
    if (local_version >= 0 && number > local_version && FileExists(user_file))
      std::rename(user_file.c_str(), JoinPath(site.Folder, "smuser.bak").c_str());
    arrived("site.ini");
  }
  // Version is set even when site.ini was not pending in this run.
  site.Version = number;
  for (const std::string& plain : stes) {
    if (!pending(plain)) continue;
    // Names come back lower-case; the site description keeps ProcID's case.
    const std::string local = IEquals(plain, site.ProcID + ".ste") && IsSafeLocalName(site.ProcID + ".ste")
                                  ? site.ProcID + ".ste"
                                  : plain;
    progress_.ShowProgress(std::nullopt, "Site files (2)", LogMode::Nothing);
    // A failed .ste stays pending while the remaining ones are still tried.
    if (DownloadFile(site, data_dir, plain, site.DataKey, JoinPath(site.Folder, local))) {
      site.HasSiteFile = true;
      arrived(plain);
    }
  }
  if (pending("smt.dat")) {
    // The loaded template's own path is preferred, else smt.dat in the main folder. The template
    // is dropped before the fetch and loaded again from the file afterwards, so it reflects what
    // is on disk after the fetch.
    const std::string template_path = ctx_.global_template && !ctx_.global_template->Path().empty()
                                          ? ctx_.global_template->Path()
                                          : ctx_.folders.main_log_dir + "smt.dat";
    ctx_.global_template.reset();
    progress_.ShowProgress(std::nullopt, "Site files (3)", LogMode::Nothing);
    // A publisher without a template (a site made by an import alone) is
    // no failure: the site's own files are enough.
    if (DownloadFile(site, ServerPath, "smt.dat", std::string(kAccessListKey), template_path, {.may_be_absent = true}))
      arrived("smt.dat");
    if (FileExists(template_path)) ctx_.global_template = std::make_unique<IniFile>(template_path);
  }
  // A pending file the server no longer lists is not waited for.
  for (auto it = state.site_files.begin(); it != state.site_files.end();) {
    // Entries are compared with the listed .ste names without regard to case; site.ini and smt.dat
    // are always kept.
    const bool listed = it->first == "site.ini" || it->first == "smt.dat" ||
                        std::any_of(stes.begin(), stes.end(), [&](const std::string& s) { return IEquals(s, it->first); });
    it = listed ? std::next(it) : state.site_files.erase(it);
  }
  state.Save(site.Folder);
}
void TSiteDownload::UpdateExtraFiles(TRegSite& site, const std::string& folder, const std::string& extension) {
  // The folder is created even when the server lists no file of this kind.
  if (!DirectoryExists(folder) && !CreateDirectoryOneLevel(folder))
    throw std::runtime_error("Cannot create the folder " + folder + ": " + std::strerror(errno));
  const std::string index_path = JoinPath(site.Folder, kExtraFilesIndex);
  IniFile index(index_path);
  // What cannot be read is never rewritten.
  if (FileExists(index_path) && !index.Exists()) {
    ReportError(ctx_, "Download: cannot read " + index_path, 100);
    return;
  }
  // The section takes the extension in upper case: "csv" gives "Remote CSV Files".
  const std::string section = "Remote " + ToUpperAscii(extension) + " Files";
  const std::vector<std::string> known = index.Keys(section);
  std::vector<std::string> seen;
  for (const THTMLDirEntry& entry : http_.Listing().Entries()) {
    const std::string plain = UnscrambleName(entry.Name);
    // A name needs only to contain the extension anywhere, in any case, so "a.csv.old" is taken
    // too.
    if (entry.IsDirectory || !IContains(plain, "." + ToLowerAscii(extension))) continue;
    if (!AcceptName(plain)) continue;
    seen.push_back(plain);
    const long long stamp = Truncate(entry.Modified);
    // A file is fetched whenever its stored stamp differs from the listing's truncated
    // modification time.
    if (index.ReadInteger(section, plain, 0) == stamp) continue;
    if (DownloadFile(site, DataDir(site, ServerPath), plain, site.DataKey, folder + plain,
                     {.listed_size = entry.Size, .listed_step = entry.SizeStep})) {
      index.WriteInteger(section, plain, stamp);
      // The index is saved after each file, so a stop part-way keeps the stamps of the files
      // already written.
      index.Save();
    }
  }
  bool dropped = false;
  for (const std::string& key : known) {
    // Entries no longer listed, compared without regard to case, are dropped from the index.
    if (std::any_of(seen.begin(), seen.end(), [&](const std::string& s) { return IEquals(s, key); })) continue;
    index.DeleteKey(section, key);
    dropped = true;
  }
  if (dropped) index.Save();
}

std::optional<std::string> TSiteDownload::FetchFile(const std::string& directory, const std::string& plain_name,
                                                    const std::string& key, const ExpectedFile& expected) {
  std::optional<std::string> enciphered = FetchEnciphered(directory, plain_name, expected);
  if (!enciphered) return std::nullopt;
  return Accept(plain_name, DecipherChecked(CryptFor(key), std::move(*enciphered), expected.check));
}

std::optional<std::string> TSiteDownload::Accept(const std::string& plain_name, Deciphered deciphered) {
  if (!deciphered.plain) Fail(plain_name, deciphered.reason);
  return std::move(deciphered.plain);
}

std::optional<std::string> TSiteDownload::FetchEnciphered(const std::string& directory, const std::string& plain_name,
                                                          const ExpectedFile& expected) {
  // Checked before every fetch, so a stop reason reached during one file ends all later fetches.
  if (GivenUp()) return std::nullopt;
  log_.File("Downloading", plain_name);
  std::string reason;
  try {
    std::string enciphered = http_.Get(directory + ScrambleName(plain_name));
    // Any complete response ends a run of time-outs, even when the body is then refused as stale.
    time_outs_in_a_row_ = 0;
    const std::optional<std::string> stale =
        BodyDisagrees(static_cast<int64_t>(enciphered.size()), expected.listed_size, expected.listed_step);
    if (!stale) return enciphered;
    reason = *stale;
  } catch (const EFtpCancelledError&) {
    throw;
  } catch (const EHttpServerError&) {
    // A server error that is not a time-out ends the run of time-outs; any other exception leaves
    // the count as it was.
    time_outs_in_a_row_ = http_.LastFetchTimedOut() ? time_outs_in_a_row_ + 1 : 0;
    // Only a 404 for a file that may be absent is logged without counting as a failure.
    if (expected.may_be_absent && http_.LastStatus() == 404) {
      log_.File("Not on the server", plain_name);
      return std::nullopt;
    }
    reason = http_.FailureReason();
  } catch (const std::exception& e) {
    reason = e.what();
  }
  Fail(plain_name, reason);
  return std::nullopt;
}

void TSiteDownload::Fail(const std::string& plain_name, const std::string& reason) {
  ++failed_files_;
  log_.File("Failed", plain_name + " (" + reason + ")");
  progress_.ShowProgress(std::nullopt, "Failed : " + plain_name, LogMode::Nothing);
}

void TSiteDownload::Placed(TRegSite& site, const std::string& target, const std::string& plain_name) {
  ++site.FilesDownloaded;
  // A target containing ".smd" anywhere, in any case, also counts as a data file.
  if (IContains(target, ".smd")) ++site.DataFilesDownloaded;
  log_.File("Downloaded", plain_name);
}

bool TSiteDownload::DownloadFile(TRegSite& site, const std::string& directory, const std::string& plain_name,
                                 const std::string& key, const std::string& local_path, const ExpectedFile& expected) {
  const std::optional<std::string> plain = FetchFile(directory, plain_name, key, expected);
  if (!plain) return false;
  // The file is written under any spelling that already exists locally, and atomically, before it
  // is counted.
  const std::string target = ExistingSpelling(local_path);
  WriteFileAtomically(target, *plain);
  Placed(site, target, plain_name);
  return true;
}

}  // namespace sm
