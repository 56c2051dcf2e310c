/*
 * Reads a file's lines through one growing buffer. Next searches the unread part for '\n'. When
 * there is none, ReadBlock moves that part to the front and appends up to a block more, so a line
 * can span blocks. The buffer grows past a block plus the rest only for longer lines. Returned
 * lines are views into the buffer, so the next Next call can move or overwrite them. Rewind reuses
 * the bytes held while the buffer still begins at the file's start.
 */
#include "logdata/csv_file_lines.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace sm {
namespace {

constexpr size_t kBlockBytes = 1 << 20;

std::runtime_error FileError(const std::string& what, const std::string& path) {
  return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

}  // namespace

CsvFileLines::CsvFileLines(const std::string& path) : path_(path) {
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) throw FileError("Cannot open", path);
  // If seeking to the end fails, or ftell gives a negative value, size_ stays 0.
  if (std::fseek(file_, 0, SEEK_END) == 0) {
    long size = std::ftell(file_);
    size_ = size > 0 ? static_cast<uint64_t>(size) : 0;
  }
  std::rewind(file_);
}

CsvFileLines::~CsvFileLines() { std::fclose(file_); }

bool CsvFileLines::ReadBlock() {
  // Keep the unread rest at the front; grow only for a line longer than a block.
  std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
  buffer_offset_ += begin_;
  end_ -= begin_;
  begin_ = 0;
  if (buffer_.size() < end_ + kBlockBytes) buffer_.resize(end_ + kBlockBytes);
  const size_t n = std::fread(buffer_.data() + end_, 1, kBlockBytes, file_);
  // A read of zero bytes counts as the file's end unless ferror is set.
  if (n == 0 && std::ferror(file_)) throw FileError("Cannot read", path_);
  end_ += n;
  bytes_read_ += n;
  if (n > 0 && on_block_) on_block_(bytes_read_);
  return n > 0;
}

void CsvFileLines::Rewind() {
  line_number_ = 0;
  // The buffer still holds the file from byte 0, so moving begin_ back rereads the held bytes
  // without seeking.
  if (buffer_offset_ == 0) {
    begin_ = 0;
    return;
  }
  if (std::fseek(file_, 0, SEEK_SET) != 0) throw FileError("Cannot read", path_);
  begin_ = end_ = 0;
  buffer_offset_ = bytes_read_ = 0;
}

bool CsvFileLines::Next(std::string_view& line) {
  size_t searched = begin_;
  for (;;) {
    const void* lf = std::memchr(buffer_.data() + searched, '\n', end_ - searched);
    if (lf) {
      const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - buffer_.data());
      line = Counted(std::string_view(buffer_.data() + begin_, at - begin_));
      begin_ = at + 1;
      return true;
    }
    // Bytes already searched are not searched again; after the move they lie at 0 up to end_ -
    // begin_.
    searched = end_ - begin_;  // after ReadBlock moves the rest to the front
    if (!ReadBlock()) break;
  }
  // At the file's end, a last line without '\n' is still returned.
  if (begin_ == end_) return false;
  line = Counted(std::string_view(buffer_.data() + begin_, end_ - begin_));
  begin_ = end_;
  return true;
}

}  // namespace sm
