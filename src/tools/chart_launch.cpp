// smtool chart in smtool: the chart program beside smtool takes the command
// over in the same process, so that only charts pay for loading Qt.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tools/chart_run.h"

namespace sm::tool {
namespace {

constexpr const char* kChartProgram = "smtool-chart";

std::string ChartProgramPath() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) throw std::runtime_error(std::string("Cannot find the chart program: ") + std::strerror(errno));
  std::string path(self, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/') + 1) + kChartProgram;
}

}  // namespace

int RunChart(const std::vector<std::string>& args) {
  const std::string program = ChartProgramPath();
  std::vector<std::string> words = {"smtool", "chart"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  throw std::runtime_error("Cannot run " + program + ": " + std::strerror(errno));
}

}  // namespace sm::tool
