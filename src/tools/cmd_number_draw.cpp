// smtool number-draw: the number draw of the window, without a window.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

#include "charts/number_draw.h"
#include "tools/arguments.h"
#include "tools/command.h"
#include "tools/tool_context.h"

namespace sm::tool {
namespace {

// Progress on standard error: a line per site, and the days counted in
// place when someone is watching a terminal.
class ConsoleDrawObserver : public DrawObserver {
 public:
  explicit ConsoleDrawObserver(std::string numbers)
      : terminal_(::isatty(STDERR_FILENO) == 1), numbers_(std::move(numbers)) {}

  void ShowSite(const std::string& name) override {
    EndLine();
    name_ = name;
    std::fprintf(stderr, "%s", name.c_str());
    line_open_ = true;
  }
  void StartDays(int days) override {
    days_ = days;
    std::fprintf(stderr, ": %d days", days);
  }
  void ShowNumbers(const std::string& numbers) override { numbers_ = numbers; }
  void ShowDay(int days_read) override {
    if (terminal_) std::fprintf(stderr, "\r%s: day %d of %d  %s", name_.c_str(), days_read, days_,
                               numbers_.c_str());
  }
  void LetMessagesRun() override {}
  bool Running() const override { return true; }
  // What the window's label would read: the numbers of the last refresh.
  const std::string& Numbers() const { return numbers_; }

  void EndLine() {
    if (line_open_) std::fprintf(stderr, "\n");
    line_open_ = false;
  }

 private:
  bool terminal_;
  bool line_open_ = false;
  int days_ = 0;
  std::string name_;
  std::string numbers_;
};

int Run(const std::vector<std::string>& args) {
  Arguments(args, {}).RequirePositional(0, 0);
  ToolContext tool;
  DrawBalls balls;
  ConsoleDrawObserver observer(balls.NumbersText());
  const int64_t taken = RunNumberDraw(tool.ctx(), balls, observer);
  observer.EndLine();
  std::fprintf(stderr, "%lld values\n", static_cast<long long>(taken));
  std::printf("%s\n", observer.Numbers().c_str());
  return 0;
}

}  // namespace

Command NumberDrawCommand() {
  return {"number-draw", "draw six numbers out of 49 from the data of every registered site", "",
          "Reads the logged data of every registered site of the Main Logging Directory, in\n"
          "registry order, leaving out the sites named by iis.ini's [Sites] Ignore. Progress\n"
          "goes to standard error; the last line printed holds the six numbers as the\n"
          "window shows them. Nothing is stored.",
          Run};
}

}  // namespace sm::tool
