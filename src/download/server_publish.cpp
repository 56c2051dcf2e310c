#include "download/server_publish.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "core/files.h"
#include "core/ini_file.h"
#include "core/text.h"
#include "download/access_list.h"
#include "download/crypt.h"
#include "download/listing_page.h"
#include "download/name_scrambler.h"
#include "download/publisher_keys.h"
#include "download/server_index.h"
#include "site/safe_name.h"

namespace sm {
namespace {

// Full access: bit 2 is the read permission.
constexpr int kPublishedAccess = 3;

namespace fs = std::filesystem;

// The minute a listing shows for a file dated `date`.
std::chrono::minutes ListedMinute(fs::file_time_type date) {
  return std::chrono::floor<std::chrono::minutes>(date.time_since_epoch());
}

// The date to publish a file with: its source's, so publishing again
// changes no listed date of an unchanged file. A changed file whose listing
// would show the size and minute of the copy it replaces (the farm wrote it
// twice within a minute) would look unchanged to a client that fetched the
// first: it is dated a minute after that copy instead.
std::optional<fs::file_time_type> PublishedDate(const std::string& source, const std::string& published,
                                                 const std::string& bytes, const std::string& plain,
                                                 const std::string& key) {
  std::error_code ec;
  const fs::file_time_type date = fs::last_write_time(source, ec);
  if (ec) return std::nullopt;
  const fs::file_time_type before = fs::last_write_time(published, ec);
  if (ec || ListedMinute(before) < ListedMinute(date)) return date;
  const auto size = fs::file_size(published, ec);
  if (ec || size != bytes.size()) return date;
  try {
    if (TCrypt(key).DecryptChecked(ReadFileBytes(published)) == plain) return before;
  } catch (const std::exception&) {
    // Not ours to read: a later minute all the same.
  }
  return before + std::chrono::minutes(1);
}

class Publisher {
 public:
  Publisher(const PublishOptions& options, PublisherKeys& keys) : options_(options), keys_(keys) {}

  // Enciphers `plain` into folder/ScrambleName(name), dated like `source`
  // (see PublishedDate).
  void Put(const std::string& folder, const std::string& name, const std::string& plain, const std::string& key,
           const std::string& source = {}) {
    CreateDirectories(folder);
    const std::string path = JoinPath(folder, ScrambleName(name));
    const std::string bytes = TCrypt(key).EncryptBytes(plain);
    const std::optional<fs::file_time_type> date =
        source.empty() ? std::nullopt : PublishedDate(source, path, bytes, plain, key);
    WriteFileAtomically(path, bytes);
    std::error_code ec;
    if (date) fs::last_write_time(path, *date, ec);
    ++result.files;
    result.bytes += static_cast<int64_t>(bytes.size());
  }

  void PublishSite(const std::string& site_folder) {
    const std::string folder = site_folder.back() == '/' ? site_folder.substr(0, site_folder.size() - 1) : site_folder;
    const std::string name = FileNameOf(folder);
    const std::string site_ini = JoinPath(folder, "site.ini");
    if (!IsSafeLocalName(name)) throw std::runtime_error("A site may not be published under the name " + name);
    if (!FileExists(site_ini)) throw std::runtime_error(folder + " holds no site.ini");
    bool drawn = false;
    const std::string key = keys_.KeyFor(name, drawn);
    const std::string site_dir = JoinPath(options_.root, ScrambleName(name));
    // A new key for a site already served would leave every other user's
    // access record holding the old one.
    if (drawn && FileExists(JoinPath(site_dir, ScrambleName("acc.dat"))))
      throw std::runtime_error("The keys file " + keys_.Path() + " holds no key for " + name + ", which is already published under " +
                               options_.root + ": publish with the keys file it was published with");
    // The key is kept before any file is enciphered with it.
    if (drawn) keys_.Save();
    const std::string data_dir = JoinPath(site_dir, ScrambleName("data"));

    std::vector<AccessListRecord> records = drawn ? std::vector<AccessListRecord>{} : ReadPublishedAccessList(site_dir);
    AccessListRecord record =
        EncryptAccessRecord(options_.user, "STATUS," + std::to_string(kPublishedAccess) + "," + key, options_.password);
    const auto same = std::find_if(records.begin(), records.end(), [&](const AccessListRecord& r) { return r.user == record.user; });
    if (same != records.end())
      *same = record;
    else
      records.push_back(record);
    Put(site_dir, "acc.dat", WriteAccessList(records), std::string(kAccessListKey));

    // Without a Version the site is at version 1, on both sides.
    const long long version = std::max(0LL, IniFile(site_ini).ReadInteger("Site", "Version", 1));
    Put(data_dir, "site" + std::to_string(version) + ".ini", ReadFileBytes(site_ini), key, site_ini);
    for (const std::string& f : ListFiles(folder, "*.ste")) PutFile(data_dir, folder, f, key);
    for (const std::string& f : ListFiles(folder, "*.smd")) PutFile(data_dir, folder, f, key);
    for (const auto& [sub, pattern] : {std::pair{"csvdata", "*.csv"}, {"batches", "*.bch"}, {"smcdata", "*.smc"}}) {
      const std::string from = JoinPath(folder, sub);
      if (DirectoryExists(from))
        for (const std::string& f : ListFiles(from, pattern)) PutFile(data_dir, from, f, key);
    }
    index_.sites.emplace_back(0, name);
  }

  void Finish() {
    index_.servers.push_back({options_.host, "/", kServerIsDefault | kServerListsThroughIndexPage});
    Put(JoinPath(options_.root, std::string(kServerIndexFolder).substr(1)), std::string(kServerIndexFile),
        ServerIndexText(index_), std::string(kAccessListKey));
    if (!options_.template_file.empty() && FileExists(options_.template_file))
      Put(options_.root, "smt.dat", ReadFileBytes(options_.template_file), std::string(kAccessListKey),
          options_.template_file);
    if (!options_.news_file.empty()) {
      const std::string bytes = ReadFileBytes(options_.news_file);
      WriteFileAtomically(JoinPath(options_.root, "smnews.htm"), bytes);
      ++result.files;
      result.bytes += static_cast<int64_t>(bytes.size());
    }
    WriteListingPages(options_.root, "/");
  }

  PublishResult result;

 private:
  void PutFile(const std::string& data_dir, const std::string& from, const std::string& name, const std::string& key) {
    if (!IsSafeLocalName(name)) return;
    const std::string source = JoinPath(from, name);
    Put(data_dir, name, ReadFileBytes(source), key, source);
  }

  // The records already published, when there are any.
  static std::vector<AccessListRecord> ReadPublishedAccessList(const std::string& site_dir) {
    const std::string path = JoinPath(site_dir, ScrambleName("acc.dat"));
    if (!FileExists(path)) return {};
    try {
      return ReadAccessList(TCrypt(kAccessListKey).DecryptChecked(ReadFileBytes(path)));
    } catch (const std::exception& e) {
      throw std::runtime_error("Cannot read the access list " + path + " (" + e.what() + "); nothing published");
    }
  }

  const PublishOptions& options_;
  PublisherKeys& keys_;
  ServerIndex index_;
};

}  // namespace

PublishResult PublishSites(const std::vector<std::string>& site_folders, const PublishOptions& options) {
  PublisherKeys keys(options.keys_file.empty() ? DefaultKeysFile(options.root) : options.keys_file);
  // Links resolved: a keys path through a link into the tree is in the tree.
  const auto resolved = [](const std::string& path) { return fs::weakly_canonical(fs::absolute(path)).string(); };
  const std::string root = WithTrailingSlash(resolved(options.root));
  if (resolved(keys.Path()).rfind(root, 0) == 0)
    throw std::runtime_error("The keys file " + keys.Path() + " may not lie in the published tree");
  CreateDirectories(options.root);
  Publisher publisher(options, keys);
  for (const std::string& folder : site_folders) publisher.PublishSite(folder);
  publisher.Finish();
  return publisher.result;
}

}  // namespace sm
