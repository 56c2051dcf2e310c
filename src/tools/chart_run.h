// Running smtool chart. The chart program (smtool-chart) renders; smtool
// itself, which does not link Qt, hands the command over to it.
#pragma once

#include <string>
#include <vector>

namespace sm::tool {

int RunChart(const std::vector<std::string>& args);

}  // namespace sm::tool
