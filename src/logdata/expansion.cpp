/*
 * Turns the parts' source series into evenly spaced rows. The constructor only stores the parts
 * and output spans. The first NextRow calls Begin, which picks the slots whose status is still 0
 * and opens one feed per part. Each NextRow then fills every feed through the row's window and
 * takes the last sample in it. Times shift by each part's offset between source and delivered
 * time.
 */
#include "logdata/expansion.h"

namespace sm {

Expansion::Expansion(std::vector<SourcePart> parts, LogMillis start, LogMillis interval, std::span<double> values,
                     std::span<uint8_t> status, std::span<double> record_times)
    : start_(start), interval_(interval), values_(values), status_(status), record_times_(record_times) {
  for (SourcePart& p : parts) parts_.push_back({p, {}, nullptr});
}

Expansion::~Expansion() = default;

void Expansion::Begin() {
  begun_ = true;
  const size_t slots = std::min(values_.size(), status_.size());
  // Feeds start at the first row's window edge, moved into source time by subtracting the part's
  // offset.
  const LogMillis first_window_start = start_ - interval_;
  for (PartState& p : parts_) {
    std::vector<size_t> series;
    const size_t count = p.part.source->Series().size();
    for (size_t local = 0; local < count; ++local) {
      size_t slot = p.part.first_index + local;
      // Slots past either array, or already marked non-zero, are not requested.
      if (slot >= slots || status_[slot] != 0) continue;
      series.push_back(local);
      p.requested.push_back({slot, {}, 0});
      values_[slot] = 0;
    }
    // A part with nothing requested gets no feed, and NextRow skips it.
    if (series.empty()) continue;
    std::vector<SampleBuffer*> buffers;
    for (Requested& r : p.requested) buffers.push_back(&r.buffer);
    p.feed = p.part.source->Feed(series, buffers, first_window_start - p.part.offset);
  }
}

LogMillis Expansion::NextRow() {
  if (!begun_) Begin();
  // Example: start 0 and interval 60000 give row 2 the time 120000 and the window (60000, 120000].
  const LogMillis time = start_ + row_ * interval_;
  ++row_;
  for (PartState& p : parts_) {
    if (!p.feed) continue;
    const LogMillis high = time - p.part.offset;  // window (high - interval, high] in source time
    const LogMillis low = high - interval_;
    for (Requested& r : p.requested) {
      // Drop what has been passed before the feed appends more, so the
      // buffers stay about a day long and keep their storage.
      if (r.cursor > 0 && r.cursor * 2 >= r.buffer.size()) {
        r.buffer.erase(r.buffer.begin(), r.buffer.begin() + static_cast<std::ptrdiff_t>(r.cursor));
        r.cursor = 0;
      }
    }
    p.feed->FillThrough(high);
    for (Requested& r : p.requested) {
      const SampleBuffer& b = r.buffer;
      size_t i = r.cursor;
      const Sample* last = nullptr;
      // The cursor passes every sample up to high, so each sample is looked at once; ones at or
      // below low are passed without being used.
      for (; i < b.size() && b[i].time <= high; ++i)
        if (b[i].time > low) last = &b[i];
      r.cursor = i;
      if (last) {
        values_[r.slot] = last->value;
        // The sample's source time is shifted back by the offset to delivered time.
        if (r.slot < record_times_.size()) record_times_[r.slot] = FromLogMillis(last->time + p.part.offset);
      }
      status_[r.slot] = last ? 1 : 0;
    }
  }
  return time;
}

std::optional<Sample> Expansion::RecordBefore(size_t slot, LogMillis earliest) const {
  for (const PartState& p : parts_) {
    const size_t count = p.part.source->Series().size();
    // Only the part whose slot range holds the slot is asked.
    if (slot < p.part.first_index || slot >= p.part.first_index + count) continue;
    const LogMillis offset = p.part.offset;
    std::optional<Sample> found =
        p.part.source->LastRecordAtOrBefore(slot - p.part.first_index, start_ - interval_ - offset, earliest - offset);
    if (found) found->time += offset;
    return found;
  }
  return std::nullopt;
}

}  // namespace sm
