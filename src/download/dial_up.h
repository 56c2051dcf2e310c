// The dial-up connection as the download run sees it: dial before the
// first transfer when configured, hang up afterwards.
#pragma once

namespace sm {

class DialUpConnection {
 public:
  virtual ~DialUpConnection() = default;
  virtual void Connect() = 0;
  virtual void Disconnect() = 0;
  // Dialling before downloads is switched on (for the statistics report).
  virtual bool InUse() const = 0;
  // Cancel: a wait for the connection ends at once.
  virtual void SetCancelled(bool cancelled) = 0;
};

}  // namespace sm
