// Ini files: [sections] of key=value lines. Section and key names compare
// without regard to ASCII case; keys keep file order; lines that are not
// key=value (comments, broken lines) are kept as they are on rewrite.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/name_index.h"

namespace sm {

class IniFile {
 public:
  IniFile() = default;
  // Reads the file when it exists; a file that cannot be read leaves the
  // object empty (the path is kept for Save).
  explicit IniFile(std::string path);
  static IniFile FromText(std::string_view text, std::string path = {});
  // The same, taking over the bytes (no second copy of a large file).
  static IniFile FromBytes(std::string bytes, std::string path = {});

  const std::string& Path() const { return path_; }
  bool Exists() const { return exists_; }

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> Sections() const;
  // Each section's name in file order, without copying them (a settings
  // file may hold hundreds of thousands).
  void ForEachSection(const std::function<void(std::string_view)>& visit) const;
  // Key names of a section in file order.
  std::vector<std::string> Keys(std::string_view section) const;
  std::vector<std::pair<std::string, std::string>> Values(std::string_view section) const;
  // Every non-empty line of a section as written (for list-like sections).
  std::vector<std::string> SectionLines(std::string_view section) const;

  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
  // A value that is not a whole number answers the fallback.
  long long ReadInteger(std::string_view section, std::string_view key, long long fallback) const;
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
  double ReadFloat(std::string_view section, std::string_view key, double fallback) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, long long value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteFloat(std::string_view section, std::string_view key, double value);
  void DeleteKey(std::string_view section, std::string_view key);
  void EraseSection(std::string_view section);
  // Makes sure the section exists (an empty one is written as its header).
  void AddSection(std::string_view section);

  std::string ToText() const;  // CR LF line ends
  // Writes the whole file atomically; throws std::runtime_error with the path.
  void Save() const;
  void SaveAs(const std::string& path) const;
  // Makes a change to this copy and to the file as it is on disk now, read
  // afresh under its folder's lock and written back whole: keys others wrote
  // since this copy was read (a download, a hand edit, smtool) are kept.
  // Throws with the reason when the file is there but cannot be read (it is
  // then left as it is) or cannot be written.
  void SaveChange(const std::function<void(IniFile&)>& change);

 private:
  // A line of a section: where its text lies in text_ (as read, or as last
  // written: "key=value"), and where its key and value lie within that
  // text (trimmed; no key: a comment or broken line). Offsets rather than
  // strings of their own: a file of millions of short lines is held in
  // little more than its own size.
  struct Line {
    size_t begin = 0;
    uint32_t size = 0, key_begin = 0, key_size = 0, value_begin = 0, value_size = 0;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };

  void Parse();  // text_ as read
  std::string_view Text(const Line& l) const { return std::string_view(text_).substr(l.begin, l.size); }
  std::string_view Key(const Line& l) const { return Text(l).substr(l.key_begin, l.key_size); }
  std::string_view Value(const Line& l) const { return Text(l).substr(l.value_begin, l.value_size); }
  // "key=value" appended to text_, for a line written anew.
  Line Append(std::string_view key, std::string_view value);
  void Discard(const Line& l);  // its text is no longer used
  const Section* Find(std::string_view section) const;
  Section* Find(std::string_view section);
  Section& FindOrAdd(std::string_view section);
  void AddSectionLast(std::string name);
  const Line* FindKey(std::string_view section, std::string_view key) const;

  std::string path_;
  bool exists_ = false;
  std::vector<std::string> preamble_;
  std::vector<Section> sections_;
  std::string text_;    // the lines' text
  size_t unused_ = 0;   // bytes of text_ no line uses any more
  void Reindex();

  // Sections by the hash of their name (ASCII case folded): a settings file
  // holds a section per registered site, and looking each up by a walk
  // through all of them made N sites cost N squared.
  NameIndex index_;
};

}  // namespace sm
