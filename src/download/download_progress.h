// The run's one way to report a step: a message for the message line, a
// status for the status panel, and which of the two goes to the log.
#pragma once

#include <optional>
#include <string>

namespace sm {

enum class LogMode { Nothing = -1, Message = 0, Status = 1 };

class DownloadProgress {
 public:
  virtual ~DownloadProgress() = default;
  virtual void ShowProgress(const std::optional<std::string>& message, const std::optional<std::string>& status,
                            LogMode log) = 0;
};

}  // namespace sm
