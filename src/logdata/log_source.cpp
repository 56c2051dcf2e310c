#include "logdata/log_source.h"

#include <algorithm>

namespace sm {

namespace {

bool EarlierTime(const Sample& a, const Sample& b) { return a.time < b.time; }

// Of samples in time order from `from` on, the last of each time is kept.
void KeepLastPerTime(std::vector<Sample>& samples, size_t from) {
  size_t out = from;
  for (size_t i = from; i < samples.size(); ++i) {
    if (out > from && samples[out - 1].time == samples[i].time)
      samples[out - 1] = samples[i];
    else
      samples[out++] = samples[i];
  }
  samples.resize(out);
}

}  // namespace

void MergeByTimeLastWins(std::vector<Sample>& samples, size_t from) {
  const auto first = samples.begin() + static_cast<std::ptrdiff_t>(from);
  std::stable_sort(first, samples.end(), EarlierTime);
  KeepLastPerTime(samples, from);
}

void MergeRunsByTimeLastWins(std::vector<Sample>& samples, std::span<const size_t> run_starts) {
  if (run_starts.empty()) return;
  const auto at = [&](size_t i) { return samples.begin() + static_cast<std::ptrdiff_t>(i); };
  const size_t from = run_starts.front();
  const auto run_end = [&](size_t k) { return k + 1 < run_starts.size() ? run_starts[k + 1] : samples.size(); };
  // A run that does not strictly ascend is sorted as before, whole.
  const auto not_after = [](const Sample& a, const Sample& b) { return !(a.time < b.time); };
  for (size_t k = 0; k < run_starts.size(); ++k)
    if (std::adjacent_find(at(run_starts[k]), at(run_end(k)), not_after) != at(run_end(k)))
      return MergeByTimeLastWins(samples, from);
  bool overlapped = false;
  for (size_t k = 1; k < run_starts.size(); ++k) {
    const size_t mid = run_starts[k], end = run_end(k);
    if (mid == from || mid == end || samples[mid - 1].time < samples[mid].time) continue;
    // Stable: of equal times, the earlier run's sample stays first.
    std::inplace_merge(at(from), at(mid), at(end), EarlierTime);
    overlapped = true;
  }
  if (overlapped) KeepLastPerTime(samples, from);
}

}  // namespace sm
