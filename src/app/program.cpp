#include "app/program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/icons.h"
#include "app/main_window.h"
#include "app/qt_ui_host.h"
#include "app/screenshots.h"
#include "app/single_instance.h"
#include "app/window_state.h"
#include "core/startup.h"
#include "core/version.h"
#include "demo/template_items.h"

namespace sm {
namespace {

// Takes "--screenshot DIR" out of the arguments.
std::optional<std::string> TakeScreenshotOption(std::vector<std::string>& args) {
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "--screenshot") continue;
    std::string folder = args[i + 1];
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    return folder;
  }
  return std::nullopt;
}

constexpr const char* kUsage =
    "Usage: stallminder [SITE [AIRSPACE [CHART]]] [-G (SITE,AIRSPACE,CHART,FIRSTDAY,LASTDAY)] [-P] [-2]\n"
    "       stallminder --screenshot DIR\n"
    "       stallminder --help | --version\n"
    "\n"
    "Shows the registered sites: each airspace's report and chart views. With a site (and an airspace and\n"
    "a chart) it opens that one instead of the last one used; -G opens the site, airspace and chart named\n"
    "in the request over the given days (whole day numbers), -P then prints that chart on the printer named\n"
    "by the setting AutoPrinter. A second start hands its command line to the running window.\n"
    "--screenshot renders the site page and each airspace's report and first chart into DIR as PNG files,\n"
    "without a display and without waiting on any dialog. smtool is the command-line companion.\n";

// --help and --version answer without a display; true when one was asked for.
bool AnswerInformationOption(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return true;
    }
    if (arg == "--version") {
      std::printf("stallminder %s\n", VersionInfoString("FileVersion").c_str());
      return true;
    }
  }
  return false;
}

// Screenshots are promised without a display: with none named, and no
// platform either, Qt is told to draw offscreen rather than give up.
void DrawOffscreenForScreenshotsWithoutDisplay(int argc, char** argv) {
  auto named = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  const bool screenshots = std::find(argv + 1, argv + argc, std::string_view("--screenshot")) != argv + argc;
  if (screenshots && !named("DISPLAY") && !named("WAYLAND_DISPLAY") && !named("QT_QPA_PLATFORM"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

}  // namespace

int RunStallminder(int argc, char** argv) {
  if (AnswerInformationOption(argc, argv)) return 0;
  DrawOffscreenForScreenshotsWithoutDisplay(argc, argv);
  QElapsedTimer started;
  started.start();
  // The user's formats before Qt sets the C library's locale.
  const FormatSettings locale = FormatsFromEnvironmentLocale();
  QApplication app(argc, argv);
  // Domain code writes and reads numbers with "." whatever the locale says.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Stallminder");
  QApplication::setWindowIcon(ProgramIcon());
  // The desktop finds the launcher entry (and its icon) by this name.
  QGuiApplication::setDesktopFileName("stallminder");

  std::vector<std::string> args(argv + 1, argv + argc);
  const std::optional<std::string> screenshots = TakeScreenshotOption(args);
  const CommandLine command_line = ParseCommandLine(argv[0], args);

  SingleInstance instance(DefaultInstanceName());
  if (!screenshots && instance.HandOver(command_line.text)) return 0;

  QtUiHost ui;
  ui.SetUnattended(screenshots.has_value());
  SystemClock clock;
  AppContext ctx(ui, clock, Environment::FromProcess());
  ctx.command_line = command_line;
  ctx.default_template = demo::TemplateText();
  try {
    StartProgramState(ctx, locale);
  } catch (const MainLogDirCancelled& e) {
    ui.ShowMessage(e.what(), MessageKind::Information, kButtonOk);
    return 1;
  }

  int result = 0;
  {
    MainWindow window(ctx);
    ui.SetStatusDisplay(&window);
    // Screenshots show the window as designed, not as this user left it.
    const bool placed = !screenshots && RestoreWindowState(window, ctx);
    if (!screenshots)
      instance.Listen([&window](const std::string& line) {
        // Brought back from the task bar, but left maximised when it was.
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window.show();
        window.raise();
        window.activateWindow();
        window.ApplyGoToRequest(line);
      });
    window.show();
    // A first start opens as wide as the report, as far as the screen allows.
    if (!placed) window.FitWidthToReport();
    if (screenshots) {
      QApplication::processEvents();
      std::fprintf(stderr, "stallminder: first report shown after %lld ms\n",
                   static_cast<long long>(started.elapsed()));
      try {
        for (const std::string& file : SaveScreenshots(window, *screenshots)) std::printf("%s\n", file.c_str());
      } catch (const std::exception& e) {
        std::fprintf(stderr, "stallminder: %s\n", e.what());
        result = 1;
      }
    } else {
      result = QApplication::exec();
    }
    ShutdownProgramState(ctx, [&window] { window.ReleaseAll(); });
    ui.SetStatusDisplay(nullptr);
  }
  return result;
}

}  // namespace sm
