// smtool's manual page and shell completion against smtool's own help: every
// command and its options are there.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "core/version.h"
#include "smtool_commands.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

// Roff writes hyphens as \-, so names are searched for in that form; for example --date-format
// becomes \-\-date\-format.
std::string Roff(const std::string& text) { return ReplaceAll(text, "-", "\\-"); }

std::set<std::string> OptionsInHelp(const std::string& command) {
  const std::string help = test::RunProgram(SMTOOL_PATH, {"help", command}).out;
  std::set<std::string> options;
  // Group 2 is the option and group 1 requires it to start the text or follow a character that is
  // neither a word character nor a hyphen, so a -- inside a word such as x--y is not taken as an
  // option.
  static const std::regex option(R"((^|[^\w-])(--[a-z][a-z0-9-]*))");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
    options.insert((*it)[2]);
  return options;
}

TEST(SmtoolManual, ThePageHasEveryCommandWithTheOptionsItsHelpNames) {
  const std::string page = ReadFileBytes(SM_MANUAL_DIR "/man/smtool.1");
  EXPECT_NE(page.find("\"Stallminder " + Roff(VersionInfoString("FileVersion")) + "\""), std::string::npos);
  const std::vector<std::string> commands = test::SmtoolCommands(SMTOOL_PATH);
  // A lower bound on the count keeps an empty or cut-short parse from passing the loop below
  // trivially.
  ASSERT_GE(commands.size(), 20u);
  for (const std::string& command : commands) {
    const size_t start = page.find("\n.SS " + Roff(command) + "\n");
    ASSERT_NE(start, std::string::npos) << command;
    // The section runs from this .SS heading to the next line starting with .S; when there is
    // none, find gives npos and substr takes the rest of the page.
    const std::string section = page.substr(start, page.find("\n.S", start + 1) - start);
    for (const std::string& option : OptionsInHelp(command))
      EXPECT_NE(section.find(Roff(option)), std::string::npos) << command << " " << option;
  }
}

// What the completion offers for the words of a command line, the last one
// being completed; run in an empty folder so no file names join in.
std::set<std::string> Complete(const std::vector<std::string>& words) {
  test::TempDir empty;
  // bash -c gets the script, then $0 is bash, $1 the empty folder, $2 the completion script and $3
  // onward the words; with the words smtool and "" $# is 4, so COMP_CWORD is 1, the last word.
  std::vector<std::string> args = {
      "-c",
      "cd \"$1\" && source \"$2\" && COMP_WORDS=(\"${@:3}\") && COMP_CWORD=$(($# - 3)) && _smtool; "
      "printf '%s\\n' \"${COMPREPLY[@]}\"",
      "bash", empty.path(), SM_MANUAL_DIR "/completion/smtool"};
  args.insert(args.end(), words.begin(), words.end());
  const auto run = test::RunProgram("/bin/bash", args);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::set<std::string> offered;
  for (const std::string& line : SplitText(run.out, '\n'))
    if (!line.empty()) offered.insert(line);
  return offered;
}

TEST(SmtoolCompletion, OffersEveryCommandThenEachCommandsOptionsAndWords) {
  const std::vector<std::string> commands = test::SmtoolCommands(SMTOOL_PATH);
  std::set<std::string> first(commands.begin(), commands.end());
  // Besides the listed commands the first word may be help, --help or --version; a set makes any
  // overlap harmless.
  first.insert({"help", "--help", "--version"});
  EXPECT_EQ(Complete({"smtool", ""}), first);
  EXPECT_EQ(Complete({"smtool", "help", ""}), std::set<std::string>(commands.begin(), commands.end()));

  const struct {
    std::vector<std::string> words;
    std::set<std::string> offered;
  } cases[] = {
      {{"smtool", "im"}, {"import-csv"}},
      {{"smtool", "help", "chart-"}, {"chart-data"}},
      {{"smtool", "chart", "Demo1", "--c"}, {"--chart", "--compare-batches"}},
      {{"smtool", "import-csv", "f.csv", "Demo1", "--date-"}, {"--date-column", "--date-format"}},
      {{"smtool", "batch", "Demo1", "de"}, {"define", "delete"}},
      {{"smtool", "sites", ""}, {"add", "remove"}},
      {{"smtool", "settings", "--"}, {"--help"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Complete(c.words), c.offered) << JoinText(c.words, " ");
}

}  // namespace
}  // namespace sm
