#include "core/ini_reg.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unordered_set>
#include <stdexcept>

#include "core/files.h"
#include "core/ini_file.h"
#include "core/leftovers.h"
#include "core/text.h"

namespace sm {
namespace {

std::string EnvOr(const char* name, std::string fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

RegistryFile::Snapshot ReadRegistry(const std::string& path) {
  if (!PathExists(path)) return {IniFile::FromText("", path), true, {}};
  try {
    std::string bytes = ReadFileBytes(path);
    // Read as text, a binary file would be written back as text: lost.
    if (!LooksLikeText(bytes)) return {IniFile::FromText("", path), false, "it is not a text file"};
    return {IniFile::FromBytes(std::move(bytes), path), true, {}};
  } catch (const std::exception& e) {
    return {IniFile::FromText("", path), false, e.what()};
  }
}

// Holds an advisory lock for one read-modify-write of the registry, so two
// programs changing settings at once both keep their change. The lock file
// sits beside the file the links lead to: the registry itself is replaced by
// each write and cannot carry the lock.
class RegistryLock {
 public:
  explicit RegistryLock(const std::string& target) {
    fd_ = ::open((target + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~RegistryLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;

 private:
  int fd_ = -1;
};

void ThrowIfUnreadable(const std::string& path, const RegistryFile::Snapshot& now) {
  // Writing what could not be read would replace every setting with defaults.
  if (!now.readable)
    throw std::runtime_error("Cannot write the settings file " + path +
                             ": it cannot be read, so it is left as it is (" + now.unreadable_because + ")");
}

}  // namespace

// Reads the registry under its lock (as it is on disk then, whatever was
// read before), lets `change` alter it and writes it back (mode 0600: it
// holds passwords). A symbolic link is written through. Nothing is written
// when the file cannot be read or `change` says so.
void RegistryFile::Write(const std::function<bool(IniFile&)>& change) {
  const std::string target = FollowLinks(path_);
  std::string folder = FolderOf(target);
  if (!folder.empty() && !CreateDirectories(folder))
    throw std::runtime_error("Cannot write the settings file " + path_ + ": its folder cannot be created: " + std::strerror(errno));
  RegistryLock lock(target);
  std::shared_ptr<const Snapshot> now = OnDisk();
  ThrowIfUnreadable(path_, *now);
  IniFile ini = now->ini;
  if (!change(ini)) return;
  try {
    WriteFileAtomically(target, ini.ToText(), 0600);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Cannot write the settings file: ") + e.what());
  }
  ++writes_;
  Remember(std::move(ini));
}

void RegistryFile::Change(const std::function<bool(IniFile&)>& change) {
  if (!pending_) return Write(change);
  // Said now rather than at Commit, as a single write would.
  ThrowIfUnreadable(path_, *pending_->base);
  if (!pending_->changed) pending_->changed = std::make_shared<Snapshot>(*pending_->base);
  if (change(pending_->changed->ini)) pending_->changes.push_back(change);
}

RegistryFile::Batch::Batch(RegistryFile& file) : file_(file) {
  if (file_.pending_) throw std::logic_error("a settings batch is open already");
  auto pending = std::make_unique<Pending>();
  pending->base = file_.OnDisk();
  file_.pending_ = std::move(pending);
}

RegistryFile::Batch::~Batch() { file_.pending_.reset(); }

void RegistryFile::Batch::Commit() {
  std::unique_ptr<Pending> pending = std::move(file_.pending_);
  if (pending->changes.empty()) return;
  file_.Write([&](IniFile& ini) {
    // Unchanged on disk since the batch began: its copy is the result.
    if (file_.snapshot_ == pending->base) {
      // Nobody else holds the changed copy once the batch is closed, unless
      // a reader is still at it.
      if (pending->changed.use_count() == 1)
        ini = std::move(pending->changed->ini);
      else
        ini = pending->changed->ini;
      return true;
    }
    for (const auto& change : pending->changes) change(ini);
    return true;
  });
}

void RegistryFile::SweepLeftovers(std::time_t older_than) {
  const std::string target = FollowLinks(path_);
  Leftovers found = FindLeftovers(FolderOf(target), older_than);
  std::erase_if(found.files, [&](const std::string& p) { return !IsTemporaryOf(FileNameOf(p), FileNameOf(target)); });
  if (found.Empty()) return;  // no lock file made for nothing
  RegistryLock lock(target);
  sm::SweepLeftovers(found);
}

RegistryFile::Identity RegistryFile::Stat() const {
  struct stat st;
  if (::stat(path_.c_str(), &st) != 0) return {};
  return {true,
          static_cast<unsigned long long>(st.st_dev),
          static_cast<unsigned long long>(st.st_ino),
          static_cast<unsigned long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec),
          static_cast<long long>(st.st_mtim.tv_nsec)};
}

std::shared_ptr<const RegistryFile::Snapshot> RegistryFile::Current() {
  if (!pending_) return OnDisk();
  if (pending_->changed) return pending_->changed;
  return pending_->base;
}

std::shared_ptr<const RegistryFile::Snapshot> RegistryFile::OnDisk() {
  Identity now = Stat();
  // A missing file has nothing to remember: it is read (as empty) each time.
  if (snapshot_ && now.exists && now == identity_) return snapshot_;
  snapshot_ = std::make_shared<const Snapshot>(ReadRegistry(path_));
  ++parses_;
  identity_ = now;
  return snapshot_;
}

void RegistryFile::Remember(IniFile ini) {
  identity_ = Stat();
  snapshot_ = std::make_shared<const Snapshot>(Snapshot{std::move(ini), true, {}});
}


namespace {

std::string DoubleText(double value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", value);
  return buf;
}

}  // namespace

std::string DefaultRegistryPath() {
  std::string explicit_path = EnvOr("STALLMINDER_REGISTRY", "");
  if (!explicit_path.empty()) return explicit_path;
  std::string config = EnvOr("XDG_CONFIG_HOME", EnvOr("HOME", ".") + "/.config");
  return config + "/stallminder/registry.ini";
}

TIniReg::TIniReg(std::string registry_path, std::string section)
    : TIniReg(std::make_shared<RegistryFile>(std::move(registry_path)), std::move(section)) {}

TIniReg::TIniReg(std::shared_ptr<RegistryFile> file, std::string section)
    : file_(std::move(file)), section_(std::move(section)) {
  if (Ini().SectionExists(section_)) return;
  try {
    file_->Change([section = section_](IniFile& ini) {
      if (ini.SectionExists(section)) return false;
      ini.AddSection(section);
      return true;
    });
  } catch (const std::exception&) {
    // Reads still answer their defaults; the first write reports the path.
  }
}

const IniFile& TIniReg::Ini() const {
  read_ = file_->Current();
  return read_->ini;
}

std::vector<std::string> TIniReg::KeyNames() const {
  const std::string prefix = section_ + "\\";
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  Ini().ForEachSection([&](std::string_view s) {
    if (!IStartsWith(s, prefix) || s.size() == prefix.size()) return;
    std::string_view child = s.substr(prefix.size());
    child = child.substr(0, child.find('\\'));
    if (seen.insert(ToLowerAscii(child)).second) names.emplace_back(child);
  });
  return names;
}

std::vector<std::string> TIniReg::ValueNames() const {
  const IniFile& ini = Ini();
  std::vector<std::string> names;
  for (const auto& [key, value] : ini.Values(section_))
    if (value.find(':') != std::string::npos) names.push_back(key);
  return names;
}

bool TIniReg::ValueExists(std::string_view name) const {
  return Ini().ValueExists(section_, name);
}

void TIniReg::DeleteKey(std::string_view subkey) {
  std::string key = section_ + "\\" + std::string(subkey);
  file_->Change([key](IniFile& ini) {
    for (const std::string& s : ini.Sections())
      if (IEquals(s, key) || IStartsWith(s, key + "\\")) ini.EraseSection(s);
    return true;
  });
}

void TIniReg::DeleteValue(std::string_view name) {
  file_->Change([section = section_, name = std::string(name)](IniFile& ini) {
    ini.DeleteKey(section, name);
    return true;
  });
}

std::string TIniReg::ReadTyped(std::string_view name, std::string_view type, bool& found) const {
  std::string stored = Ini().ReadString(section_, name, "");
  std::string prefix = std::string(type) + ":";
  found = IStartsWith(stored, prefix);
  return found ? stored.substr(prefix.size()) : std::string();
}

void TIniReg::WriteTyped(std::string_view name, std::string_view type, std::string_view value) {
  file_->Change([section = section_, name = std::string(name),
                 text = std::string(type) + ":" + std::string(value)](IniFile& ini) {
    ini.WriteString(section, name, text);
    return true;
  });
}

std::string TIniReg::ReadString(std::string_view name, std::string_view fallback) const {
  bool found;
  std::string value = ReadTyped(name, "sz", found);
  return found ? value : std::string(fallback);
}

int TIniReg::ReadInteger(std::string_view name, int fallback) const {
  bool found;
  std::string text = ReadTyped(name, "dword", found);
  long long value;
  if (!found || !TryParseInt(text, value) || value < INT32_MIN || value > UINT32_MAX) return fallback;
  return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

bool TIniReg::ReadBool(std::string_view name, bool fallback) const { return ReadInteger(name, fallback ? 1 : 0) != 0; }

double TIniReg::ReadFloat(std::string_view name, double fallback) const {
  bool found;
  std::string text = ReadTyped(name, "double", found);
  double value;
  return found && TryParseDouble(text, value) ? value : fallback;
}

void TIniReg::WriteString(std::string_view name, std::string_view value) {
  // A value is one line; line breaks would split it.
  std::string flat(value);
  for (char& c : flat)
    if (c == '\r' || c == '\n') c = ' ';
  WriteTyped(name, "sz", flat);
}

void TIniReg::WriteInteger(std::string_view name, int value) { WriteTyped(name, "dword", std::to_string(value)); }

void TIniReg::WriteBool(std::string_view name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TIniReg::WriteFloat(std::string_view name, double value) { WriteTyped(name, "double", DoubleText(value)); }

}  // namespace sm
