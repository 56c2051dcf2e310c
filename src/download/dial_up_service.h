// What the system offers for dial-up connections: its entries, the active
// connections with their states, dialling and hanging up. NetworkManager
// provides it where nmcli is installed; elsewhere a service that lists
// nothing stands in, and nothing is ever dialled.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sm {

// Connection states, numbered as the program has always shown them.
constexpr int kDialStateConnecting = 2;     // "Connecting device"
constexpr int kDialStateConnected = 8192;   // "Connected"
constexpr int kDialStateDisconnected = 8193;  // "Disconnected"
constexpr int kDialStateUnknown = -1;

struct DialUpEntry {
  std::string name;
  std::string id;  // the service's own identifier
};

struct ActiveDialUp {
  std::string name;
  std::string id;
  int state = kDialStateUnknown;
  // False for a connection of another kind (wired, wireless): it is no
  // entry to dial or hang up, but while up the network is there already.
  bool dial_up = true;
};

class DialUpService {
 public:
  virtual ~DialUpService() = default;
  // Nothing when the service cannot be asked.
  virtual std::optional<std::vector<DialUpEntry>> ListEntries() = 0;
  virtual std::optional<std::vector<ActiveDialUp>> ListConnections() = 0;
  // Starts dialling and returns; false when it could not even start.
  virtual bool Dial(const DialUpEntry& entry) = 0;
  virtual bool HangUp(const DialUpEntry& entry) = 0;
};

// nmcli when it is on PATH, else the service that lists nothing.
std::unique_ptr<DialUpService> CreateDialUpService();

}  // namespace sm
