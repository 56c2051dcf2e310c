// smtool's commands as `smtool --help` lists them, for the tests of what is
// made from its help.
#pragma once

#include <string>
#include <vector>

namespace sm::test {

// The first word of each line of the "commands:" block of the overview.
std::vector<std::string> CommandsOfOverview(const std::string& overview);

// Runs smtool --help and lists its commands.
std::vector<std::string> SmtoolCommands(const std::string& smtool);

}  // namespace sm::test
