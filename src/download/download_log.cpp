/*
 * Keeps one log file open from construction to destruction; the constructor truncates it. Each
 * line gets the clock's time in the file format as a prefix and CRLF as its ending, and is written
 * under a mutex and flushed at once. Step, File and Attempt only shape the text and pass it to
 * Write.
 */
#include "download/download_log.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "core/files.h"
#include "core/formats.h"

namespace sm {

DownloadLog::DownloadLog(AppContext& ctx) : ctx_(ctx), path_(ctx.folders.main_log_dir + kDownloadLogName) {
  // Checked first, so a missing folder yields the message the header promises rather than fopen's
  // error.
  if (ctx.folders.main_log_dir.empty() || !DirectoryExists(ctx.folders.main_log_dir))
    throw std::runtime_error("Unable to create download log file - directory does not exist " +
                             ctx.folders.main_log_dir);
  file_ = std::fopen(path_.c_str(), "wb");
  if (!file_) throw std::runtime_error("Cannot write " + path_ + ": " + std::strerror(errno));
}

DownloadLog::~DownloadLog() {
  if (file_) std::fclose(file_);
}

void DownloadLog::Write(const std::string& line) {
  // The line is built before the lock is taken, so formatting never holds up another thread's
  // write.
  const std::string text = TimeToStr(ctx_.clock.Now(), ctx_.formats.FileFormats()) + line + "\r\n";
  const std::lock_guard<std::mutex> lock(write_);
  // Flushed line by line: the log is read while a run goes on, and a run
  // that ends badly must leave what it did.
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
    throw std::runtime_error("Cannot write " + path_ + ": " + std::strerror(errno));
}

void DownloadLog::Step(const std::string& text) { Write("\t" + text); }

void DownloadLog::File(const std::string& what, const std::string& name) { Write("   " + what + " : " + name); }

void DownloadLog::Attempt(const std::string& url, int status, int attempt) {
  Write("\tGet (" + std::to_string(status) + ", " + std::to_string(attempt) + ")\t" + url);
}

}  // namespace sm
