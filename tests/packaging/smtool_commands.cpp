/*
 * Lists smtool's commands from its help: SmtoolCommands runs smtool --help, throws on a nonzero
 * exit, and CommandsOfOverview takes the first word of each line after the "commands:" line.
 */
#include "smtool_commands.h"

#include <sstream>
#include <stdexcept>

#include "support/run_tool.h"

namespace sm::test {

std::vector<std::string> CommandsOfOverview(const std::string& overview) {
  std::vector<std::string> names;
  std::istringstream lines(overview);
  std::string line;
  bool in_block = false;
  while (std::getline(lines, line)) {
    if (line == "commands:") {
      in_block = true;
    } else if (in_block && line.find_first_not_of(' ') == std::string::npos) {
      break;
    } else if (in_block) {
      std::istringstream words(line);
      std::string name;
      words >> name;
      names.push_back(name);
    }
  }
  return names;
}

std::vector<std::string> SmtoolCommands(const std::string& smtool) {
  const ToolResult help = RunProgram(smtool, {"--help"});
  if (help.exit_code != 0) throw std::runtime_error("smtool --help failed: " + help.err);
  return CommandsOfOverview(help.out);
}

}  // namespace sm::test
