/*
 * Builds file identities from stat and runs the DecodedFiles cache. Find returns kept records only
 * while the file's identity still matches, and stamps them as just used. Keep first resizes the
 * budget from the mean size of every file offered, then evicts the least lately used entries until
 * the new records fit. Entries leave only through Drop, so bytes_ stays the sum of the kept
 * entries' sizes.
 */
#include "logdata/decoded_files.h"

#include <sys/stat.h>

#include <algorithm>

namespace sm {
namespace {

// An estimate from element counts rather than allocated capacity, used only to weigh entries
// against the budget.
size_t SizeOf(const DataRecords& records) {
  size_t bytes = sizeof(DataRecords) + records.times.size() * sizeof(int64_t);
  for (const DataColumn& c : records.columns)
    bytes += sizeof(DataColumn) + c.id.size() + c.values.size() * sizeof(double) + c.present.size();
  return bytes;
}

}  // namespace

FileIdentity IdentityOf(const struct stat& st) {
  return FileIdentity{static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
                      static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                      static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec};
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return IdentityOf(st);
}

const DataRecords* DecodedFiles::Find(const std::string& name, const FileIdentity& identity) {
  const auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  // A stale entry is dropped at once, so its bytes no longer count against the budget.
  if (!(it->second.identity == identity)) {
    Drop(it);
    return nullptr;
  }
  it->second.used = ++uses_;
  of_use_ = true;
  return &it->second.records;
}

const DataRecords* DecodedFiles::Keep(const std::string& name, const FileIdentity& identity, DataRecords records) {
  // Replacing a name removes its old entry first, so its bytes are not counted twice.
  if (const auto old = entries_.find(name); old != entries_.end()) Drop(old);
  const size_t bytes = SizeOf(records);
  bytes_seen_ += bytes;
  ++files_seen_;
  // A name once dropped for room and now offered again proves the cache of use.
  if (let_go_.erase(name) > 0) of_use_ = true;
  if (files_to_hold_ > 0 && of_use_) {
    // Example: 10 files offered with 50 MB in all and files_to_hold_ 20 give 100 MB, then clamped
    // between floor and ceiling.
    const double wanted = static_cast<double>(bytes_seen_) / static_cast<double>(files_seen_) * files_to_hold_;
    budget_ = static_cast<size_t>(std::clamp(wanted, static_cast<double>(floor_), static_cast<double>(ceiling_)));
  }
  if (bytes > budget_) return nullptr;
  // Ends because bytes fits the budget and each pass drops an entry; with no entries left bytes_
  // is 0.
  while (bytes_ + bytes > budget_) {
    const auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                         [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
    if (files_to_hold_ > 0) let_go_.insert(oldest->first);
    Drop(oldest);
  }
  bytes_ += bytes;
  return &entries_.emplace(name, Entry{identity, std::move(records), bytes, ++uses_}).first->second.records;
}

void DecodedFiles::Drop(std::unordered_map<std::string, Entry>::iterator it) {
  bytes_ -= it->second.bytes;
  entries_.erase(it);
}

}  // namespace sm
