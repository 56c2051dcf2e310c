// The lines of a file read a block at a time, so that a file of any size
// goes through in a bounded amount of memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "logdata/csv_text.h"

namespace sm {

class CsvFileLines : public CsvLines {
 public:
  // Throws std::runtime_error naming the path when it cannot be opened.
  explicit CsvFileLines(const std::string& path);
  ~CsvFileLines() override;
  CsvFileLines(const CsvFileLines&) = delete;
  CsvFileLines& operator=(const CsvFileLines&) = delete;

  // Throws std::runtime_error naming the path when reading fails.
  bool Next(std::string_view& line) override;

  // Back to the first line, numbered 1 again. Cheap while the first block
  // is still held.
  void Rewind();

  uint64_t size() const { return size_; }
  // Told the bytes read so far after each block.
  void OnBlockRead(std::function<void(uint64_t bytes_read)> told) { on_block_ = std::move(told); }

 private:
  // Appends the next block after the unread rest; false at the file's end.
  bool ReadBlock();

  std::string path_;
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0, bytes_read_ = 0;
  uint64_t buffer_offset_ = 0;  // where in the file buffer_ begins
  std::string buffer_;
  size_t begin_ = 0, end_ = 0;  // the unread part of buffer_
  std::function<void(uint64_t)> on_block_;
};

}  // namespace sm
