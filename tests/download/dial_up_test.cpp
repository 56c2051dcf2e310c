// The dial-up manager over a scripted service: dialling, a failed dial, a
// connection that was up before, the question about a connection that
// appeared, bounded waits and Cancel; and nmcli's argument vectors and
// terse output.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>

#include "core/files.h"
#include "download/mn_ras.h"
#include "download/nmcli_dial_up.h"
#include "support/fake_ui_host.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

// Entries "Modem" and "Office"; each poll of the connections takes the next
// scripted state of Modem (the last one stays) and lets 10 seconds pass.
class ScriptedService : public DialUpService {
 public:
  // Shares the test's FixedClock, so every poll of the connections moves the time that TMNRas
  // measures its waits against.
  explicit ScriptedService(FixedClock& clock) : clock_(clock) {}
  // The front state is reported on each poll and popped only while more than one remains, so the
  // last state sticks.
  std::deque<int> modem_states;  // kDialStateUnknown: not active
  int office_state = kDialStateUnknown;
  bool dial_starts = true;
  std::vector<std::string> calls;

  std::optional<std::vector<DialUpEntry>> ListEntries() override {
    return std::vector<DialUpEntry>{{"Modem", "u-1"}, {"Office", "u-2"}};
  }
  std::optional<std::vector<ActiveDialUp>> ListConnections() override {
    // Now() is in days, as Seconds() shows by multiplying back by kSecondsPerDay, so each poll
    // adds ten seconds.
    clock_.Set(clock_.Now() + 10 / kSecondsPerDay);
    std::vector<ActiveDialUp> active;
    const int modem = modem_states.empty() ? kDialStateUnknown : modem_states.front();
    if (modem_states.size() > 1) modem_states.pop_front();
    // The active modem is named in lower case, unlike the entry "Modem"; only its id u-1 equals
    // the entry's exactly.
    if (modem != kDialStateUnknown) active.push_back({"modem", "u-1", modem});
    if (office_state != kDialStateUnknown) active.push_back({"Office", "u-2", office_state});
    return active;
  }
  bool Dial(const DialUpEntry& e) override {
    calls.push_back("dial " + e.id);
    return dial_starts;
  }
  bool HangUp(const DialUpEntry& e) override {
    calls.push_back("hang up " + e.id);
    // Hanging up rescripts the modem as connected for one more poll, then disconnected for every
    // poll after.
    modem_states = {kDialStateConnected, kDialStateDisconnected};
    return true;
  }

 private:
  FixedClock& clock_;
};

class DialUpTest : public ::testing::Test {
 protected:
  DialUpTest() {
    // Elapsed time in these tests comes from the scripted clock, so the poll interval is set to
    // zero.
    ras.PollIntervalMs = 0;
    ras.EntryName = "modem";
    ras.Enabled = true;
    // Records "entry index, space, state text", for example "0 Connected", for each change that
    // TMNRas reports.
    ras.OnStateChange = [this](int entry, int state) {
      states.push_back(std::to_string(entry) + " " + TMNRas::StateText(state));
    };
  }
  // Converts the days elapsed since start into seconds; tests reassign start to time each new wait
  // from zero.
  double Seconds() const { return (clock.Now() - start) * kSecondsPerDay; }

  TDateTime start = EncodeDateTime(2026, 12, 11, 8, 0, 0);
  FixedClock clock{start};
  ScriptedService service{clock};
  test::FakeUiHost ui;
  TMNRas ras{service, ui, clock};
  std::vector<std::string> states;
};

TEST_F(DialUpTest, DialsWaitsAndHangsUpWhatItDialled) {
  // Polls see the modem absent twice, then connecting, then connected, which holds for any later
  // poll.
  service.modem_states = {kDialStateUnknown, kDialStateUnknown, kDialStateConnecting, kDialStateConnected};
  ras.Connect();
  EXPECT_EQ(ras.DialledEntry, 0);
  EXPECT_EQ(ras.Entries[0].State, kDialStateConnected);
  EXPECT_EQ(states, (std::vector<std::string>{"0 Connecting device", "0 Connecting device", "0 Connected"}));
  ras.Disconnect();
  // The hang-up goes only to u-1, the entry this object dialled, and DialledEntry then returns to
  // -1.
  EXPECT_EQ(service.calls, (std::vector<std::string>{"dial u-1", "hang up u-1"}));
  EXPECT_EQ(ras.DialledEntry, -1);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DialUpTest, WhatIsNotDialled) {
  // A dial that cannot start returns at once.
  service.dial_starts = false;
  ras.Connect();
  // Under 30 seconds means fewer than three polls ran after the refused dial.
  EXPECT_LT(Seconds(), 30);
  // A connection already up is neither dialled nor hung up.
  service.dial_starts = true;
  service.calls.clear();
  // Office is already up, so Connect dials nothing and Disconnect has no dialled entry to hang up.
  service.office_state = kDialStateConnected;
  ras.Connect();
  ras.Disconnect();
  EXPECT_TRUE(service.calls.empty());
  // An entry the service does not know, and dialling switched off.
  service.office_state = kDialStateUnknown;
  ras.EntryName = "nowhere";
  ras.Connect();
  ras.EntryName = "modem";
  ras.Enabled = false;
  ras.Connect();
  EXPECT_TRUE(service.calls.empty());
}

TEST_F(DialUpTest, AConnectionThatAppearedIsOfferedForClosing) {
  // With dialling off, Connect leaves DialledEntry unset. A modem that is up at Disconnect is
  // therefore put to the user, and the scripted Yes leads to its hang-up.
  ras.Enabled = false;
  ras.Connect();
  service.modem_states = {kDialStateConnected};
  ui.message_answers = {MessageAnswer::Yes};
  ras.Disconnect();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Close connection: Modem?"});
  EXPECT_EQ(service.calls, std::vector<std::string>{"hang up u-1"});
}

TEST_F(DialUpTest, WaitsAreBoundedAndCancelEndsThem) {
  // Never leaves Disconnected: one time-out. Stuck connecting: bounded too.
  service.modem_states = {kDialStateUnknown};
  ras.Connect();
  // At ten seconds a poll, a single time-out falls between six and eight polls.
  EXPECT_GE(Seconds(), 60);
  EXPECT_LT(Seconds(), 90);
  start = clock.Now();
  service.modem_states = {kDialStateConnecting};
  ras.Connect();
  // A modem stuck connecting also ends within 140 seconds, fourteen polls.
  EXPECT_LT(Seconds(), 2 * 60 + 20);
  // Cancel at the first state seen.
  start = clock.Now();
  // Cancelling from the first state callback ends Connect within two polls.
  ras.OnStateChange = [this](int, int) { ras.SetCancelled(true); };
  ras.Connect();
  EXPECT_LE(Seconds(), 20);
}

TEST(DialUpStateTest, TextsAndNmcliWords) {
  // Unlisted codes such as 30 fall back to "Unknown state".
  EXPECT_EQ(TMNRas::StateText(8192), "Connected");
  EXPECT_EQ(TMNRas::StateText(4099), "Password expired");
  EXPECT_EQ(TMNRas::StateText(30), "Unknown state");
  EXPECT_EQ(DialStateOf("activated"), kDialStateConnected);
  EXPECT_EQ(DialStateOf("deactivating"), kDialStateDisconnected);
  // A backslash escapes a colon or a backslash; only unescaped colons split fields.
  EXPECT_EQ(SplitTerseLine("My\\:Modem:u\\\\1:gsm"), (std::vector<std::string>{"My:Modem", "u\\1", "gsm"}));
}

// A stand-in nmcli that records its arguments and prints fixed lines.
TEST(NmcliDialUpTest, ArgumentVectorsAndTerseOutput) {
  test::TempDir dir;
  // The fake nmcli appends each argument plus "|" and one newline per call to "calls" beside it,
  // and answers listing calls with fixed terse lines.
  const std::string script = dir.Write("nmcli",
                                       "#!/bin/sh\n"
                                       "printf '%s|' \"$@\" >> \"$(dirname \"$0\")/calls\"\n"
                                       "echo >> \"$(dirname \"$0\")/calls\"\n"
                                       "case \"$*\" in\n"
                                       "  *--active*) echo 'Dial\\: one:u-1:gsm:activating' ;;\n"
                                       "  *show*) echo 'Dial\\: one:u-1:gsm'; echo 'lo:u-0:loopback' ;;\n"
                                       "esac\n");
  ::chmod(script.c_str(), 0755);
  NmcliDialUpService service(script);
  const auto entries = service.ListEntries();
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ((*entries)[0].name, "Dial: one");
  const auto active = service.ListConnections();
  ASSERT_TRUE(active);
  EXPECT_EQ((*active)[0].state, kDialStateConnecting);
  // The id with shell characters is recorded as a single argument, unsplit, in the third expected
  // line.
  EXPECT_TRUE(service.Dial({"Dial: one", "u-1; rm -rf /"}));
  EXPECT_TRUE(service.HangUp({"Dial: one", "u-1"}));
  EXPECT_EQ(SplitLines(test::Slurp(dir / "calls")),
            (std::vector<std::string>{"-t|-e|yes|-f|NAME,UUID,TYPE|connection|show|",
                                      "-t|-e|yes|-f|NAME,UUID,TYPE,STATE|connection|show|--active|",
                                      "-t|-e|yes|--wait|0|connection|up|uuid|u-1; rm -rf /|",
                                      "-t|-e|yes|--wait|0|connection|down|uuid|u-1|"}));
}

// Only dialling kinds of connection are entries; a wired or wireless
// connection that is up means the network is there: nothing is dialled.
TEST(NmcliDialUpTest, OnlyDiallingConnectionsAreEntriesAndAnotherKindUpMeansOnline) {
  struct Case {
    const char* ethernet_state;  // of the wired connection
    bool dialled;
  };
  for (const Case c : {Case{"activated", false}, Case{"deactivated", true}}) {
    SCOPED_TRACE(c.ethernet_state);
    test::TempDir dir;
    const std::string script = dir.Write("nmcli", std::string("#!/bin/sh\n"
                                                              "case \"$*\" in\n"
                                                              "  *--active*) echo 'Wired:u-9:802-3-ethernet:") +
                                                      c.ethernet_state +
                                                      "' ;;\n"
                                                      "  *connection\\ up*|*' up '*) echo dialled >> \"$(dirname \"$0\")/calls\" ;;\n"
                                                      "  *show*) echo 'Wired:u-9:802-3-ethernet'; echo 'Wifi:u-8:802-11-wireless';"
                                                      " echo 'Mobile:u-1:gsm'; echo 'Phone:u-2:bluetooth' ;;\n"
                                                      "esac\n");
    ::chmod(script.c_str(), 0755);
    NmcliDialUpService service(script);
    const auto entries = service.ListEntries();
    ASSERT_TRUE(entries);
    std::vector<std::string> names;
    for (const DialUpEntry& e : *entries) names.push_back(e.name);
    // Only the gsm and bluetooth connections become entries; the ethernet and wireless ones are
    // dropped.
    EXPECT_EQ(names, (std::vector<std::string>{"Mobile", "Phone"}));
    test::FakeUiHost ui;
    FixedClock clock(0);
    TMNRas ras(service, ui, clock);
    ras.Enabled = true;
    ras.EntryName = "Mobile";
    // With TimeOut 0 and a clock that never moves, Connect does not wait on any state.
    ras.TimeOut = 0;
    ras.PollIntervalMs = 0;
    ras.Connect();
    // The calls file appears only if "connection up" ran: an activated wired link means online, so
    // nothing is dialled and DialledEntry stays -1.
    EXPECT_EQ(FileExists(dir / "calls"), c.dialled);
    EXPECT_EQ(ras.DialledEntry, c.dialled ? 0 : -1);
  }
}

}  // namespace
}  // namespace sm
