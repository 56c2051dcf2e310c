// A process killed while writing leaves the old file or the new one, never
// a mixture or a stump.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "core/error_log.h"
#include "core/files.h"
#include "core/ini_file.h"
#include "core/ini_reg.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

// Runs `write(round)` in a child for ever, kills it after `micros`, and
// returns what the file holds then.
std::string KillWhileWriting(const std::string& path, const std::function<void(int)>& write, int micros) {
  pid_t pid = fork();
  if (pid == 0) {
    for (int round = 0;; ++round) write(round);
  }
  usleep(static_cast<useconds_t>(micros));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return test::Slurp(path);
}

// Kills writers of `path`, each started on `original`, until enough were
// caught after they had written something: a kill before the first write
// only shows the untouched original, so the delay doubles until something
// new is seen. Every file seen is `original` or passes `whole_new`.
void ExpectWholeFilesAfterKills(const std::string& path, const std::string& original,
                                const std::function<void(int)>& write,
                                const std::function<bool(const std::string&)>& whole_new) {
  constexpr int kCaught = 12, kMaxKills = 40, kMaxMicros = 2000000;
  int caught = 0;
  for (int kill = 0, micros = 1000; caught < kCaught && kill < kMaxKills && micros <= kMaxMicros; ++kill) {
    WriteFileUnsynced(path, original);  // no writer runs now
    // Varied a little so that the kills land at different points of a write.
    const std::string text = KillWhileWriting(path, write, micros + kill % 8 * 300);
    if (text == original) {
      if (caught == 0) micros *= 2;
      continue;
    }
    ASSERT_TRUE(whole_new(text)) << "torn " << path << " of " << text.size() << " bytes after " << micros << " us";
    ++caught;
  }
  EXPECT_GT(caught, 0) << "no writer got as far as its first write";
}

std::string Big(char c) { return std::string(200000, c); }

TEST(AtomicWrite, RegistryIniSurvivesKill) {
  test::TempDir dir;
  std::string path = dir / "registry.ini";
  // The whole files a finished write leaves.
  std::set<std::string> whole;
  for (char c : {'a', 'b'}) {
    TIniReg(path, "Settings").WriteString("Blob", Big(c));
    whole.insert(test::Slurp(path));
  }
  TIniReg(path, "Settings").WriteString("Blob", Big('0'));
  const std::string original = test::Slurp(path);
  ExpectWholeFilesAfterKills(
      path, original, [&](int round) { TIniReg(path, "Settings").WriteString("Blob", Big(char('a' + round % 2))); },
      [&](const std::string& text) { return whole.count(text) == 1; });
}

TEST(AtomicWrite, IniFileAndErrorLogSurviveKill) {
  test::TempDir dir;
  std::string ini_path = dir / "site.ini";
  std::string log_path = dir / "SMErrLog.txt";
  const std::string a = "[S]\r\nk=" + Big('a') + "\r\n", b = "[S]\r\nk=" + Big('b') + "\r\n";
  ExpectWholeFilesAfterKills(
      ini_path, "[S]\r\nk=0\r\n",
      [&](int round) {
        IniFile ini(ini_path);
        ini.WriteString("S", "k", Big(round % 2 ? 'b' : 'a'));
        ini.Save();
      },
      [&](const std::string& text) { return text == a || text == b; });

  // Both entries are in the log already, so a round adds only its closing
  // line, writing the whole log anew. (A new entry is appended in place at
  // once; a kill in the middle of a long one can leave part of its line.)
  const std::string both_entries = "[/] " + Big('a') + "\r\n[/] " + Big('b') + "\r\n";
  ExpectWholeFilesAfterKills(
      log_path, both_entries,
      [&](int round) {
        TErrorLog log(log_path, {});
        log.Add(Big(round % 2 ? 'b' : 'a'));
        log.Close(45000, FormatSettings{});
      },
      [&](const std::string& text) {
        if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n") return false;
        for (const std::string& line : SplitLines(text))
          if (line != "[/] " + Big('a') && line != "[/] " + Big('b') && line.rfind("*** Closing: ", 0) != 0)
            return false;
        return true;
      });
}

}  // namespace
}  // namespace sm
