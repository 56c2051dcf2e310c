// Dialling before a download and hanging up after it, over the system's
// dial-up service: dials the configured entry when no connection of a
// listed entry is up, waits until it connects or a time-out passes, hangs
// up what it dialled, and offers to close a connection that appeared during
// the run.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/ini_reg.h"
#include "core/ui_host.h"
#include "download/dial_up.h"
#include "download/dial_up_service.h"

namespace sm {

struct TRasEntry {
  bool Active = false;
  int State = kDialStateDisconnected;
};

class TMNRas : public DialUpConnection {
 public:
  // `ui` asks before closing a connection it did not dial; `clock` measures
  // the waits. Waits run on the caller's thread; Cancel may come from another.
  TMNRas(DialUpService& service, UiHost& ui, const Clock& clock);

  // Every state seen of the entry being dialled or hung up.
  std::function<void(int entry, int state)> OnStateChange;

  std::vector<std::string> EntryNames;
  std::vector<TRasEntry> Entries;
  int ActiveCount = 0;
  int ConnectedCount = 0;
  int OtherConnectedCount = 0;  // other kinds of connection up: the network is there, nothing is dialled
  int DialledEntry = -1;
  int ConnectedBefore = 0;
  bool Enabled = false;
  bool AskBeforeClose = true;
  std::string EntryName;
  int TimeOut = 60;  // seconds, for dialling and for hanging up
  int PollIntervalMs = 250;

  int EntryCount() const { return static_cast<int>(EntryNames.size()); }
  void RefreshEntries();
  void RefreshConnections();
  void Connect() override;
  void Disconnect() override;
  bool InUse() const override { return Enabled; }
  // Cancel: ends a wait at once.
  void SetCancelled(bool cancelled) override { cancelled_ = cancelled; }

  static std::string StateText(int state);

 private:
  int IndexOf(const std::string& name) const;
  // Polls until `done` or the deadline or Cancel.
  void WaitWhile(const std::function<bool()>& waiting, TDateTime deadline, int entry);

  DialUpService& service_;
  UiHost& ui_;
  const Clock& clock_;
  std::vector<DialUpEntry> entries_;
  std::atomic<bool> cancelled_{false};  // set from the window's thread
};

// The entry name (RasService, else the first entry) and whether to dial
// (UseRAS with a name), as start-up and the preferences set them.
void ConfigureDialUp(TMNRas& ras, const TIniReg& settings);

}  // namespace sm
