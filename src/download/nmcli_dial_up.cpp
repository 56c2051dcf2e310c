/*
 * Implements DialUpService by running nmcli in its terse, escaped form and splitting each output
 * line into fields. Entry listing keeps only dial-up types, and the active listing marks which
 * connections dial. Dial and hang-up are started by UUID without waiting. CreateDialUpService uses
 * this when nmcli is found on PATH, and otherwise a service with no entries.
 */
#include "download/nmcli_dial_up.h"

#include "core/files.h"
#include "download/program_output.h"

namespace sm {
namespace {

constexpr int kNmcliTimeoutMs = 20000;
constexpr size_t kMaxConnections = 100;

std::optional<std::vector<std::vector<std::string>>> Rows(const std::string& nmcli,
                                                          const std::vector<std::string>& args) {
  // "-t" gives colon-separated fields, and "-e yes" escapes colons and backslashes inside them.
  std::vector<std::string> argv{nmcli, "-t", "-e", "yes"};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::optional<ProgramOutput> out = RunProgramForOutput(argv, kNmcliTimeoutMs);
  // A run that cannot start, times out (exit code -1) or exits nonzero gives nothing, so callers
  // keep their previous lists.
  if (!out || out->exit_code != 0) return std::nullopt;
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : SplitLines(out->out))
    if (!line.empty() && rows.size() < kMaxConnections) rows.push_back(SplitTerseLine(line));
  return rows;
}

// The kinds of connection that dial: modems, phones and PPP over Ethernet.
bool IsDialUpType(const std::string& type) {
  return type == "gsm" || type == "cdma" || type == "bluetooth" || type == "pppoe";
}

}  // namespace

// "a\:b:c" gives {"a:b", "c"}; an empty line gives one empty field; a lone trailing backslash is
// kept as is.
std::vector<std::string> SplitTerseLine(const std::string& line) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      fields.back() += line[++i];
    } else if (line[i] == ':') {
      fields.emplace_back();
    } else {
      fields.back() += line[i];
    }
  }
  return fields;
}

int DialStateOf(const std::string& word) {
  if (word == "activated") return kDialStateConnected;
  if (word == "activating") return kDialStateConnecting;
  if (word == "deactivating" || word == "deactivated") return kDialStateDisconnected;
  // Any other word, an empty one included, is Unknown.
  return kDialStateUnknown;
}

std::optional<std::vector<DialUpEntry>> NmcliDialUpService::ListEntries() {
  auto rows = Rows(nmcli_, {"-f", "NAME,UUID,TYPE", "connection", "show"});
  if (!rows) return std::nullopt;
  std::vector<DialUpEntry> entries;
  for (const auto& r : *rows)
    if (r.size() >= 3 && IsDialUpType(r[2])) entries.push_back({r[0], r[1]});
  return entries;
}

std::optional<std::vector<ActiveDialUp>> NmcliDialUpService::ListConnections() {
  auto rows = Rows(nmcli_, {"-f", "NAME,UUID,TYPE,STATE", "connection", "show", "--active"});
  if (!rows) return std::nullopt;
  std::vector<ActiveDialUp> active;
  for (const auto& r : *rows)
    if (r.size() >= 4 && r[2] != "loopback") active.push_back({r[0], r[1], DialStateOf(r[3]), IsDialUpType(r[2])});
  return active;
}

// "--wait 0": start and return; the manager polls the state.
bool NmcliDialUpService::Dial(const DialUpEntry& entry) {
  // Success means only that nmcli ran and exited 0; its output is not looked at.
  return Rows(nmcli_, {"--wait", "0", "connection", "up", "uuid", entry.id}).has_value();
}

bool NmcliDialUpService::HangUp(const DialUpEntry& entry) {
  return Rows(nmcli_, {"--wait", "0", "connection", "down", "uuid", entry.id}).has_value();
}

std::unique_ptr<DialUpService> CreateDialUpService() {
  if (std::optional<std::string> nmcli = FindOnPath("nmcli")) return std::make_unique<NmcliDialUpService>(*nmcli);
  return std::make_unique<NoDialUpService>();
}

}  // namespace sm
