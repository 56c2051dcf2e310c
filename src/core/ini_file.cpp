#include "core/ini_file.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "core/files.h"
#include "core/folder_lock.h"
#include "core/numbers.h"
#include "core/text.h"

namespace sm {

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  if (!FileExists(path_)) return;
  try {
    Parse(ReadFileBytes(path_));
    exists_ = true;
  } catch (const std::exception&) {
    preamble_.clear();
    sections_.clear();
  }
}

IniFile IniFile::FromText(std::string_view text, std::string path) {
  IniFile ini;
  ini.path_ = std::move(path);
  ini.Parse(text);
  return ini;
}

void IniFile::Parse(std::string_view text) {
  // Line by line in place: a large file is not held a second time as lines.
  Section* current = nullptr;
  while (!text.empty()) {
    const size_t lf = text.find('\n');
    std::string_view raw = text.substr(0, lf);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    const std::string line = Trim(raw);
    if (line.size() >= 2 && line.front() == '[' && line.find(']') != std::string::npos) {
      AddSectionLast(Trim(line.substr(1, line.find(']') - 1)));
      current = &sections_.back();
      continue;
    }
    Line entry;
    const size_t eq = line.find('=');
    if (eq != std::string::npos && eq > 0 && line[0] != ';' && line[0] != '#') {
      entry.key = Trim(line.substr(0, eq));
      entry.value = Trim(line.substr(eq + 1));
    }
    const bool plain = !entry.key.empty() && raw.size() == entry.key.size() + 1 + entry.value.size() &&
                       raw.starts_with(entry.key) && raw[entry.key.size()] == '=';
    if (!plain) entry.raw = std::string(raw);
    if (current)
      current->lines.push_back(std::move(entry));
    else
      preamble_.push_back(std::string(raw));
  }
}

void IniFile::AddSectionLast(std::string name) {
  index_.emplace(ToLowerAscii(name), sections_.size());
  sections_.push_back(Section{std::move(name), {}});
}

const IniFile::Section* IniFile::Find(std::string_view section) const {
  auto it = index_.find(ToLowerAscii(section));
  return it == index_.end() ? nullptr : &sections_[it->second];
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
    if (!l.key.empty() && IEquals(l.key, key)) return &l;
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

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = Find(section))
    for (const auto& l : s->lines)
      if (!l.key.empty()) keys.push_back(l.key);
  return keys;
}

std::vector<std::pair<std::string, std::string>> IniFile::Values(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> values;
  if (const Section* s = Find(section))
    for (const auto& l : s->lines)
      if (!l.key.empty()) values.emplace_back(l.key, l.value);
  return values;
}

std::vector<std::string> IniFile::SectionLines(std::string_view section) const {
  std::vector<std::string> lines;
  if (const Section* s = Find(section))
    for (const auto& l : s->lines)
      if (!Trim(l.Text()).empty()) lines.push_back(Trim(l.Text()));
  return lines;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  const Line* l = FindKey(section, key);
  return l ? l->value : std::string(fallback);
}

long long IniFile::ReadInteger(std::string_view section, std::string_view key, long long fallback) const {
  const Line* l = FindKey(section, key);
  long long value;
  return l && TryParseInt(l->value, value) ? value : fallback;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double fallback) const {
  const Line* l = FindKey(section, key);
  double value;
  return l && TryParseDouble(l->value, value) ? value : fallback;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Section& s = FindOrAdd(section);
  for (auto& l : s.lines)
    if (!l.key.empty() && IEquals(l.key, key)) {
      l.key = std::string(key);
      l.value = std::string(value);
      l.raw.clear();  // written as key=value now
      return;
    }
  // New keys go after the last key, before trailing blank lines.
  auto pos = s.lines.end();
  while (pos != s.lines.begin() && (pos - 1)->key.empty() && Trim((pos - 1)->raw).empty()) --pos;
  s.lines.insert(pos, Line{std::string(key), std::string(value), {}});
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
    std::erase_if(s->lines, [&](const Line& l) { return !l.key.empty() && IEquals(l.key, key); });
}

void IniFile::EraseSection(std::string_view section) {
  if (std::erase_if(sections_, [&](const Section& s) { return IEquals(s.name, section); }) == 0) return;
  index_.clear();
  for (size_t i = 0; i < sections_.size(); ++i) index_.emplace(ToLowerAscii(sections_[i].name), i);
}

void IniFile::AddSection(std::string_view section) { FindOrAdd(section); }

std::string IniFile::ToText() const {
  std::string out;
  for (const auto& l : preamble_) out += l + "\r\n";
  for (const auto& s : sections_) {
    out += "[" + s.name + "]\r\n";
    for (const auto& l : s.lines) {
      if (l.raw.empty() && !l.key.empty())
        out.append(l.key).append("=").append(l.value);
      else
        out += l.raw;
      out += "\r\n";
    }
  }
  return out;
}

void IniFile::Save() const { WriteFileAtomically(path_, ToText()); }

void IniFile::SaveAs(const std::string& path) const { WriteFileAtomically(path, ToText()); }

void IniFile::SaveChange(const std::function<void(IniFile&)>& change) {
  change(*this);
  FolderLock lock(FolderOf(path_));
  IniFile on_disk;
  on_disk.path_ = path_;
  if (PathExists(path_)) {
    try {
      on_disk.Parse(ReadFileBytes(path_));
    } catch (const std::exception& e) {
      throw std::runtime_error("Cannot change " + path_ + ": it cannot be read, so it is left as it is (" + e.what() +
                               ")");
    }
  }
  change(on_disk);
  on_disk.Save();
}

}  // namespace sm
