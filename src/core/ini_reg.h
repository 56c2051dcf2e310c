// The settings store: one file, registry.ini, holding a section per key
// path under the program's base key ("[Settings]", "[Sites\Demo1]").
// Values keep their type: "Name=sz:text", "Name=dword:12", "Name=double:1.5".
// Every write replaces the file atomically under an advisory lock; reads see
// the file as it is on disk (see RegistryFile).
#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini_file.h"

namespace sm {

// Where registry.ini lives: $STALLMINDER_REGISTRY, else
// $XDG_CONFIG_HOME/stallminder/registry.ini, else ~/.config/stallminder/registry.ini.
std::string DefaultRegistryPath();

// The settings file as last read. A program's TIniRegs share one, so the
// file is parsed once and again only when it changed on disk (another file
// identity: device, inode, size, modification time; every write of ours
// renames a new file into place). A file that is there but cannot be read
// reads as empty and is never written.
class RegistryFile {
 public:
  struct Snapshot {
    IniFile ini;
    bool readable = true;
    std::string unreadable_because;  // the system's reason
  };
  explicit RegistryFile(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }
  // The file as it is now (with the changes of an open batch).
  std::shared_ptr<const Snapshot> Current();
  // One read-modify-write of the file: `change` alters the file as it is
  // on disk then, under its lock, and answers false when nothing is to be
  // written; it owns what it refers to (a batch keeps it to apply again).
  // Throws with the path when the file is there but cannot be read (it is
  // then left as it is) or cannot be written.
  void Change(const std::function<bool(IniFile&)>& change);
  size_t Parses() const { return parses_; }  // how often the file was read
  // Removes the temporary files of writes of the settings file that were
  // stopped before `older_than` (a killed program), under the file's lock.
  void SweepLeftovers(std::time_t older_than);
  size_t Writes() const { return writes_; }

  // Many changes written at once: while a batch is open, changes collect in
  // memory (reads see them) and Commit makes them in one read-modify-write,
  // so registering N sites writes the file once, not N times. Without Commit
  // they are dropped. Reads within a batch see the file as it was when the
  // batch began without looking at the disk again, so a pass over every
  // registered site costs one look. One batch at a time, on the thread
  // that reads.
  class Batch {
   public:
    explicit Batch(RegistryFile& file);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Throws as Change does; the batch is closed afterwards either way.
    void Commit();

   private:
    RegistryFile& file_;
  };

 private:
  struct Pending {
    std::shared_ptr<const Snapshot> base;  // as read, before the changes
    // The file as read with the changes applied, copied from `base` at the
    // first change: a batch that only reads copies nothing.
    std::shared_ptr<Snapshot> changed;
    std::vector<std::function<bool(IniFile&)>> changes;
  };
  std::shared_ptr<const Snapshot> OnDisk();
  // After a write of ours: the text written is what the file holds now.
  void Remember(IniFile ini);
  void Write(const std::function<bool(IniFile&)>& change);

  struct Identity {
    bool exists = false;
    unsigned long long device = 0, inode = 0, size = 0;
    long long seconds = 0, nanoseconds = 0;
    bool operator==(const Identity&) const = default;
  };
  Identity Stat() const;

  std::string path_;
  Identity identity_;
  std::shared_ptr<const Snapshot> snapshot_;
  std::unique_ptr<Pending> pending_;  // while a batch is open
  size_t parses_ = 0;
  size_t writes_ = 0;
};

class TIniReg {
 public:
  // Opens the key path base + section; the key is created when missing.
  // Writes throw std::runtime_error with the path when the file cannot be
  // written.
  TIniReg(std::shared_ptr<RegistryFile> file, std::string section);
  // A short-lived look at the file that shares nothing.
  TIniReg(std::string registry_path, std::string section);

  const std::string& Section() const { return section_; }
  const std::string& RegistryPath() const { return file_->Path(); }

  // Names of the direct subkeys of the section.
  std::vector<std::string> KeyNames() const;
  std::vector<std::string> ValueNames() const;
  bool ValueExists(std::string_view name) const;
  // Deletes a subkey with everything under it.
  void DeleteKey(std::string_view subkey);
  void DeleteValue(std::string_view name);

  // Reads answer the default when the value is missing or of another type.
  std::string ReadString(std::string_view name, std::string_view fallback) const;
  int ReadInteger(std::string_view name, int fallback) const;
  bool ReadBool(std::string_view name, bool fallback) const;
  double ReadFloat(std::string_view name, double fallback) const;

  void WriteString(std::string_view name, std::string_view value);
  void WriteInteger(std::string_view name, int value);
  void WriteBool(std::string_view name, bool value);
  void WriteFloat(std::string_view name, double value);

 private:
  std::string ReadTyped(std::string_view name, std::string_view type, bool& found) const;
  void WriteTyped(std::string_view name, std::string_view type, std::string_view value);
  const IniFile& Ini() const;

  std::shared_ptr<RegistryFile> file_;
  std::string section_;
  // Keeps the snapshot a read works on alive while it reads.
  mutable std::shared_ptr<const RegistryFile::Snapshot> read_;
};

}  // namespace sm
