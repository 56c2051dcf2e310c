/*
 * Holds a settings file as one text buffer, with each section's lines kept as offsets into it.
 * Parse splits the buffer into preamble lines before the first header and sections, and registers
 * each section in a hash index. Writes append fresh "key=value" text to the buffer and repoint the
 * line, and Discard compacts the buffer once dead text dominates. ToText rebuilds the file from
 * preamble, headers and lines, and SaveChange replays one change on a fresh read under the folder
 * lock.
 */
#include "core/ini_file.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "core/files.h"
#include "core/folder_lock.h"
#include "core/numbers.h"
#include "core/text.h"

namespace sm {

namespace {

// Larger files are refused: every offset of a line fits 32 bits then.
constexpr size_t kMaxIniBytes = size_t{1} << 30;

// [begin, end) of `text` without blanks and control characters at its ends.
void TrimRange(std::string_view text, size_t& begin, size_t& end) {
  // Any byte at or below the space counts as blank, so bytes of 0x80 and above (UTF-8) are kept.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  // A missing file leaves the object empty with exists_ false, and Save later creates it at path_.
  if (!FileExists(path_)) return;
  try {
    text_ = ReadFileBytes(path_);
    Parse();
    exists_ = true;
  } catch (const std::exception&) {
    // Parse may have filled part of the state before throwing; all of it is cleared so the object
    // reads as an empty, nonexistent file.
    preamble_.clear();
    sections_.clear();
    index_.Clear();
    text_.clear();
  }
}

IniFile IniFile::FromText(std::string_view text, std::string path) {
  return FromBytes(std::string(text), std::move(path));
}

IniFile IniFile::FromBytes(std::string bytes, std::string path) {
  IniFile ini;
  ini.path_ = std::move(path);
  ini.text_ = std::move(bytes);
  ini.Parse();
  return ini;
}

void IniFile::Parse() {
  if (text_.size() > kMaxIniBytes) throw std::runtime_error(path_ + " is larger than a settings file can be");
  const std::string_view all = text_;
  Section* current = nullptr;
  // A section's lines are gathered here and stored at their exact count:
  // grown one by one they would take twice the room, section by section.
  std::vector<Line> lines;
  auto close_section = [&] {
    if (current) current->lines.assign(lines.begin(), lines.end());
    lines.clear();
  };
  // pos jumps past each '\n', so a final line break does not yield an extra empty line.
  for (size_t pos = 0; pos < all.size();) {
    size_t lf = all.find('\n', pos);
    if (lf == std::string_view::npos) lf = all.size();
    size_t raw_end = lf;
    // Only one CR right before the LF is dropped, so CR LF and LF files parse alike.
    if (raw_end > pos && all[raw_end - 1] == '\r') --raw_end;
    const std::string_view raw = all.substr(pos, raw_end - pos);
    const size_t begin = pos;
    pos = lf + 1;
    size_t b = 0, e = raw.size();
    TrimRange(raw, b, e);
    const std::string_view line = raw.substr(b, e - b);
    // A header needs '[' first and a ']' somewhere: "[ Site A ] x" names section "Site A", and the
    // text after ']' is not kept.
    if (line.size() >= 2 && line.front() == '[' && line.find(']') != std::string_view::npos) {
      // The previous section must be closed before AddSectionLast, since push_back may move
      // sections_ and leave current pointing at freed memory.
      close_section();
      AddSectionLast(Trim(line.substr(1, line.find(']') - 1)));
      current = &sections_.back();
      continue;
    }
    if (!current) {
      // Preamble lines are copied with their own blanks; they never enter a section's line
      // offsets.
      preamble_.emplace_back(raw);
      continue;
    }
    Line entry;
    entry.begin = begin;
    entry.size = static_cast<uint32_t>(raw.size());
    const size_t eq = line.find('=');
    // A line gets a key only with a non-leading '=' and no ';' or '#' first; other lines keep
    // key_size 0 and pass through ToText unchanged.
    if (eq != std::string_view::npos && eq > 0 && line[0] != ';' && line[0] != '#') {
      // Key and value offsets are relative to the line's raw text, so " name = v " gives key
      // "name" at 1 and value "v" at 8.
      size_t kb = b, ke = b + eq, vb = b + eq + 1, ve = e;
      TrimRange(raw, kb, ke);
      TrimRange(raw, vb, ve);
      entry.key_begin = static_cast<uint32_t>(kb);
      entry.key_size = static_cast<uint32_t>(ke - kb);
      entry.value_begin = static_cast<uint32_t>(vb);
      entry.value_size = static_cast<uint32_t>(ve - vb);
    }
    lines.push_back(entry);
  }
  close_section();
}

IniFile::Line IniFile::Append(std::string_view key, std::string_view value) {
  Line l;
  // For key "a" and value "1", the line is "a=1" at the end of text_, with size 3, key at 0 and
  // value at 2.
  l.begin = text_.size();
  l.size = static_cast<uint32_t>(key.size() + 1 + value.size());
  l.key_size = static_cast<uint32_t>(key.size());
  l.value_begin = l.key_size + 1;
  l.value_size = static_cast<uint32_t>(value.size());
  text_.append(key).append("=").append(value);
  return l;
}

void IniFile::Discard(const Line& l) {
  unused_ += l.size;
  // Rewritten lines leave their old text behind: once most of it is such,
  // the text is rebuilt from the lines in use.
  if (unused_ < 4096 || unused_ < text_.size() / 2) return;
  // Compaction runs only once at least 4096 bytes and half of text_ are dead; for example, 5000 of
  // 10000 bytes triggers it, but 3000 of 6000 does not. Key and value offsets are relative to each
  // line, so only begin needs updating.
  std::string text;
  text.reserve(text_.size() - unused_);
  for (Section& s : sections_)
    for (Line& line : s.lines) {
      const size_t begin = text.size();
      text.append(Text(line));
      line.begin = begin;
    }
  text_ = std::move(text);
  unused_ = 0;
}

void IniFile::AddSectionLast(std::string name) {
  index_.Add(FoldedNameHash(name), sections_.size());
  sections_.push_back(Section{std::move(name), {}});
}

void IniFile::Reindex() {
  index_.Clear();
  for (size_t i = 0; i < sections_.size(); ++i) index_.Add(FoldedNameHash(sections_[i].name), i);
}

const IniFile::Section* IniFile::Find(std::string_view section) const {
  // The first section of the name in the file is the one read and written.
  const size_t i =
      index_.Find(FoldedNameHash(section), [&](size_t position) { return IEquals(sections_[position].name, section); });
  return i == NameIndex::npos ? nullptr : &sections_[i];
}

IniFile::Section* IniFile::Find(std::string_view section) {
  return const_cast<Section*>(static_cast<const IniFile*>(this)->Find(section));
}

IniFile::Section& IniFile::FindOrAdd(std::string_view section) {
  if (Section* s = Find(section)) return *s;
  AddSectionLast(std::string(section));
  return sections_.back();
}

const IniFile::Line* IniFile::FindKey(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  if (!s) return nullptr;
  for (const auto& l : s->lines)
    if (l.key_size != 0 && IEquals(Key(l), key)) return &l;
  return nullptr;
}

bool IniFile::SectionExists(std::string_view section) const { return Find(section) != nullptr; }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindKey(section, key) != nullptr;
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  for (const auto& s : sections_) names.push_back(s.name);
  return names;
}

void IniFile::ForEachSection(const std::function<void(std::string_view)>& visit) const {
  for (const auto& s : sections_) visit(s.name);
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = Find(section))
    for (const auto& l : s->lines)
      if (l.key_size != 0) keys.emplace_back(Key(l));
  return keys;
}

std::vector<std::pair<std::string, std::string>> IniFile::Values(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> values;
  if (const Section* s = Find(section))
    for (const auto& l : s->lines)
      if (l.key_size != 0) values.emplace_back(Key(l), Value(l));
  return values;
}

std::vector<std::string> IniFile::SectionLines(std::string_view section) const {
  std::vector<std::string> lines;
  if (const Section* s = Find(section))
    for (const auto& l : s->lines)
      if (std::string line = Trim(Text(l)); !line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  const Line* l = FindKey(section, key);
  return std::string(l ? Value(*l) : fallback);
}

long long IniFile::ReadInteger(std::string_view section, std::string_view key, long long fallback) const {
  const Line* l = FindKey(section, key);
  long long value;
  return l && TryParseInt(Value(*l), value) ? value : fallback;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double fallback) const {
  const Line* l = FindKey(section, key);
  double value;
  return l && TryParseDouble(Value(*l), value) ? value : fallback;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Section& s = FindOrAdd(section);
  for (auto& l : s.lines)
    if (l.key_size != 0 && IEquals(Key(l), key)) {
      // The old line is copied because l is overwritten, and Discard may rebuild text_ and move
      // every begin, including the new line's.
      const Line old = l;
      l = Append(key, value);  // written as key=value now
      Discard(old);
      return;
    }
  // New keys go after the last key, before trailing blank lines.
  auto pos = s.lines.end();
  while (pos != s.lines.begin() && (pos - 1)->key_size == 0 && Trim(Text(*(pos - 1))).empty()) --pos;
  // With lines "a=1", "" and "", the new key lands second, keeping the blank lines at the
  // section's end.
  s.lines.insert(pos, Append(key, value));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, long long value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, FormatGeneral(value));
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  if (Section* s = Find(section))
    std::erase_if(s->lines, [&](const Line& l) {
      if (l.key_size == 0 || !IEquals(Key(l), key)) return false;
      // The removed line's bytes count as dead text, so the next Discard can reclaim them.
      unused_ += l.size;
      return true;
    });
}

void IniFile::EraseSection(std::string_view section) {
  // Every section of that name goes, not only the first. The index then holds stale positions and
  // must be rebuilt.
  if (std::erase_if(sections_, [&](const Section& s) { return IEquals(s.name, section); }) == 0) return;
  Reindex();
}

void IniFile::AddSection(std::string_view section) { FindOrAdd(section); }

std::string IniFile::ToText() const {
  std::string out;
  // The reserve is only an estimate; out still grows if headers run longer.
  out.reserve(text_.size() - unused_ + 2 * sections_.size() * 16);
  for (const auto& l : preamble_) out += l + "\r\n";
  for (const auto& s : sections_) {
    // Headers are rebuilt from the stored names, so their original spacing is not kept.
    out += "[" + s.name + "]\r\n";
    for (const auto& l : s.lines) out.append(Text(l)).append("\r\n");
  }
  return out;
}

void IniFile::Save() const { WriteFileAtomically(path_, ToText()); }

void IniFile::SaveAs(const std::string& path) const { WriteFileAtomically(path, ToText()); }

void IniFile::SaveChange(const std::function<void(IniFile&)>& change) {
  change(*this);
  // This copy is changed before the lock is taken, so it keeps the change even if reading or
  // saving then throws.
  FolderLock lock(FolderOf(path_));
  IniFile on_disk;
  on_disk.path_ = path_;
  if (PathExists(path_)) {
    try {
      on_disk.text_ = ReadFileBytes(path_);
      on_disk.Parse();
    } catch (const std::exception& e) {
      throw std::runtime_error("Cannot change " + path_ + ": it cannot be read, so it is left as it is (" + e.what() +
                               ")");
    }
  }
  // The change runs a second time on the freshly read copy, so it must give the right result
  // applied to either state. A missing file is written as just this change.
  change(on_disk);
  on_disk.Save();
}

}  // namespace sm
