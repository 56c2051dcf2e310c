// smtool serve ROOT [--port P]: a static web server for a published tree on
// 127.0.0.1, which also takes the statistics reports.
#include <httplib.h>

#include <cstdio>
#include <fstream>

#include "core/files.h"
#include "core/text.h"
#include "tools/arguments.h"
#include "tools/command.h"

namespace sm::tool {
namespace {

int Run(const std::vector<std::string>& args) {
  Arguments a(args, {"port", "reports"});
  a.RequirePositional(1, 1);
  const std::string root = a.Positional()[0];
  if (!DirectoryExists(root)) throw std::runtime_error(root + " is not a folder");
  long long port = 0;
  if (a.Value("port") && (!TryParseInt(*a.Value("port"), port) || port < 0 || port > 65535))
    throw UsageError("--port takes a number from 0 to 65535");
  httplib::Server server;
  if (!server.set_mount_point("/", root)) throw std::runtime_error("cannot serve " + root);
  // Reports are nobody's business but the farm's: never in the served tree.
  const std::string reports = a.Value("reports").value_or(AbsoluteFolder(root) + ".reports.log");
  if (AbsoluteFolder(reports).rfind(AbsoluteFolder(root) + "/", 0) == 0 || AbsoluteFolder(root) == "/")
    throw UsageError("the reports file may not lie in the served tree; name one with --reports");
  server.Post(".*", [&](const httplib::Request& request, httplib::Response& response) {
    // A report is one line; a huge body is cut.
    std::ofstream(reports, std::ios::app) << request.body.substr(0, 65536) << "\n";
    response.set_content("OK", "text/plain");
  });
  server.set_payload_max_length(1 << 20);
  // Headers and body go out at once, not after the client's delayed ACK.
  server.set_tcp_nodelay(true);
  const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", static_cast<int>(port)) ? static_cast<int>(port) : -1);
  if (bound < 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
  std::printf("Serving %s on http://127.0.0.1:%d/\n", root.c_str(), bound);
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}

}  // namespace

Command ServeCommand() {
  return {"serve", "serve a published tree on 127.0.0.1", "ROOT [--port P] [--reports FILE]",
          "Serves the files under ROOT (a folder's index.html for the folder) and appends\n"
          "every POST body (the statistics reports) to FILE, by default ROOT.reports.log\n"
          "beside ROOT (never inside it). Without --port, or with 0, a free port is taken;\n"
          "the first line printed names the address.",
          Run};
}

}  // namespace sm::tool
