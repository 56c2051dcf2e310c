/*
 * Drives a dial-up connection through a DialUpService. It lists entries, polls each entry's state,
 * and dials the chosen entry only when nothing is already connected. It then polls until the state
 * leaves Disconnected and settles, or a time-out passes. Connect records ConnectedBefore and
 * DialledEntry, which Disconnect reads to decide whether to hang up what it dialled or offer to
 * close a newly appeared connection, so Disconnect belongs after Connect. Entries and EntryNames
 * are kept index-parallel to entries_.
 */
#include "download/mn_ras.h"

#include <chrono>
#include <map>
#include <thread>

#include "core/text.h"

namespace sm {

// Codes missing from the table give "Unknown state".
std::string TMNRas::StateText(int state) {
  static const std::map<int, const char*> kTexts = {
      {0, "Opening port"},
      {1, "Port opened"},
      {2, "Connecting device"},
      {3, "Device connected"},
      {4, "All devices connected"},
      {5, "Start authenticating"},
      {6, "Authentication: notify"},
      {7, "Authentication: retry"},
      {8, "Authentication: callback"},
      {9, "Authentication: change password"},
      {10, "Authentication: projecting"},
      {11, "Authentication: link speed"},
      {12, "Authentication: acknowledge"},
      {13, "Authentication: reauthenticate"},
      {14, "Authenticated"},
      {15, "Preparing for callback"},
      {16, "Waiting for modem reset"},
      {17, "Waiting for callback"},
      {18, "Projected"},
      {19, "Start authentication"},
      {20, "Callback complete"},
      {21, "Logging on network"},
      {4096, "Interactive"},
      {4097, "Retry Authentication"},
      {4098, "Callback set by caller"},
      {4099, "Password expired"},
      {8192, "Connected"},
      {8193, "Disconnected"},
  };
  const auto it = kTexts.find(state);
  return it == kTexts.end() ? "Unknown state" : it->second;
}

// Entries are listed at construction so ConfigureDialUp can fall back to the first name.
TMNRas::TMNRas(DialUpService& service, UiHost& ui, const Clock& clock) : service_(service), ui_(ui), clock_(clock) {
  RefreshEntries();
}

void TMNRas::RefreshEntries() {
  std::optional<std::vector<DialUpEntry>> listed = service_.ListEntries();
  if (!listed) return;  // the previous lists stay
  entries_ = std::move(*listed);
  EntryNames.clear();
  for (const DialUpEntry& e : entries_) EntryNames.push_back(e.name);
  // States are reset to match the new list's length; only RefreshConnections fills them.
  Entries.assign(entries_.size(), TRasEntry{});
  ActiveCount = ConnectedCount = 0;
}

void TMNRas::RefreshConnections() {
  // Each call starts from all inactive, so an entry no longer active reads Disconnected; a failed
  // listing leaves every count at zero.
  Entries.assign(entries_.size(), TRasEntry{});
  ActiveCount = ConnectedCount = OtherConnectedCount = 0;
  std::optional<std::vector<ActiveDialUp>> active = service_.ListConnections();
  if (!active) return;
  for (const ActiveDialUp& connection : *active) {
    if (!connection.dial_up) {
      // Connections that do not dial are only counted, and only when Connected.
      if (connection.state == kDialStateConnected) ++OtherConnectedCount;
      continue;
    }
    const int i = IndexOf(connection.name);
    // An active connection whose name matches no listed entry is ignored.
    if (i < 0) continue;
    TRasEntry& entry = Entries[static_cast<size_t>(i)];
    entry.Active = true;
    ++ActiveCount;
    // An unknown state is treated as Disconnected, so a dial wait keeps waiting on it.
    entry.State = connection.state == kDialStateUnknown ? kDialStateDisconnected : connection.state;
    if (entry.State == kDialStateConnected) ++ConnectedCount;
  }
}

// Matches names case-insensitively; -1 when absent.
int TMNRas::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < EntryNames.size(); ++i)
    if (IEquals(EntryNames[i], name)) return static_cast<int>(i);
  return -1;
}

// Sleeps before each poll, so the first state read comes one interval after the call; a
// PollIntervalMs of 0 polls without pause. OnStateChange fires only when the state differs from
// the previous poll.
void TMNRas::WaitWhile(const std::function<bool()>& waiting, TDateTime deadline, int entry) {
  int last_state = Entries[static_cast<size_t>(entry)].State;
  while (!cancelled_ && clock_.Now() < deadline && waiting()) {
    if (PollIntervalMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(PollIntervalMs));
    RefreshConnections();
    const int state = Entries[static_cast<size_t>(entry)].State;
    if (state != last_state && OnStateChange) OnStateChange(entry, state);
    last_state = state;
  }
}

void TMNRas::Connect() {
  RefreshEntries();
  RefreshConnections();
  ConnectedBefore = ConnectedCount;
  const int a = IndexOf(EntryName);
  DialledEntry = -1;
  // No dial when disabled, when any connection is already up, or when the name is unknown;
  // DialledEntry then stays -1, so Disconnect hangs nothing up that this call did not dial.
  if (!Enabled || ConnectedCount > 0 || OtherConnectedCount > 0 || a < 0) return;
  DialledEntry = a;
  const auto state = [&] { return Entries[static_cast<size_t>(a)].State; };
  // A dial that cannot start has nothing to wait for.
  if (!service_.Dial(entries_[static_cast<size_t>(a)])) return;
  if (OnStateChange) OnStateChange(a, kDialStateConnecting);
  const TDateTime seconds = TimeOut / kSecondsPerDay;
  // Each of the two waits gets a fresh deadline, so dialling can take up to twice TimeOut in all.
  WaitWhile([&] { return state() == kDialStateDisconnected; }, clock_.Now() + seconds, a);
  // Then until it settles, bounded all the same.
  WaitWhile([&] { return state() != kDialStateConnected && state() != kDialStateDisconnected; },
            clock_.Now() + seconds, a);
}

void TMNRas::Disconnect() {
  RefreshConnections();
  // Only when this run dialled nothing and more entries are connected than before Connect. Each
  // connected entry is offered in turn, and the first Yes is taken; with AskBeforeClose off,
  // nothing is asked.
  if (DialledEntry < 0 && ConnectedCount > ConnectedBefore) {
    for (size_t i = 0; i < Entries.size(); ++i) {
      if (Entries[i].State != kDialStateConnected || !AskBeforeClose) continue;
      if (ui_.ShowMessage("Close connection: " + EntryNames[i] + "?", MessageKind::Confirmation,
                          kButtonYes | kButtonNo) == MessageAnswer::Yes) {
        DialledEntry = static_cast<int>(i);
        break;
      }
    }
  }
  if (DialledEntry < 0) return;
  const int a = DialledEntry;
  // Waits for Disconnected only when the hang-up could be started.
  if (service_.HangUp(entries_[static_cast<size_t>(a)]))
    WaitWhile([&] { return Entries[static_cast<size_t>(a)].State != kDialStateDisconnected; },
              clock_.Now() + TimeOut / kSecondsPerDay, a);
  // Cleared so a second Disconnect hangs nothing up again.
  DialledEntry = -1;
}

void ConfigureDialUp(TMNRas& ras, const TIniReg& settings) {
  std::string name = settings.ReadString("RasService", "");
  // An empty RasService falls back to the first listed entry; dialling needs both a name and
  // UseRAS.
  if (name.empty() && ras.EntryCount() > 0) name = ras.EntryNames.front();
  ras.EntryName = name;
  ras.Enabled = !name.empty() && settings.ReadBool("UseRAS", false);
}

}  // namespace sm
