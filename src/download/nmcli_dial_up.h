// NetworkManager's connections through nmcli, in its terse form; nmcli
// keeps the secrets, nothing here asks for a password.
#pragma once

#include <string>
#include <vector>

#include "download/dial_up_service.h"

namespace sm {

class NmcliDialUpService : public DialUpService {
 public:
  explicit NmcliDialUpService(std::string nmcli) : nmcli_(std::move(nmcli)) {}
  std::optional<std::vector<DialUpEntry>> ListEntries() override;
  std::optional<std::vector<ActiveDialUp>> ListConnections() override;
  bool Dial(const DialUpEntry& entry) override;
  bool HangUp(const DialUpEntry& entry) override;

 private:
  std::string nmcli_;
};

// A service without entries: no dial-up on this machine.
class NoDialUpService : public DialUpService {
 public:
  std::optional<std::vector<DialUpEntry>> ListEntries() override { return std::vector<DialUpEntry>{}; }
  std::optional<std::vector<ActiveDialUp>> ListConnections() override { return std::vector<ActiveDialUp>{}; }
  bool Dial(const DialUpEntry&) override { return false; }
  bool HangUp(const DialUpEntry&) override { return false; }
};

// One line of nmcli's terse output ("-t -e yes"): fields split at ":",
// with "\:" and "\\" standing for themselves.
std::vector<std::string> SplitTerseLine(const std::string& line);
// nmcli's state words: "activated" is Connected, "activating" connecting,
// "deactivating" and "deactivated" Disconnected.
int DialStateOf(const std::string& word);

}  // namespace sm
