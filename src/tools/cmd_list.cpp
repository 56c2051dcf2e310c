// smtool list URL: a server directory as the download reads it.
#include <cstdio>

#include "core/comma_text.h"
#include "core/formats.h"
#include "core/text.h"
#include "download/http_client.h"
#include "download/server_url.h"
#include "tools/arguments.h"
#include "tools/command.h"
#include "tools/tool_context.h"

namespace sm::tool {
namespace {

// Expects exactly one URL. It is split into server and path, and the HTTP client reads the
// directory page there.
int Run(const std::vector<std::string>& args) {
  Arguments a(args, {});
  a.RequirePositional(1, 1);
  ToolContext tool;
  auto http = CreateHttpClient(tool.ctx());
  const ServerUrl url = SplitServerUrl(a.Positional()[0]);
  http->SetServer(url.server);
  http->ChangeDir(url.path);
  // The listing is only read once List has returned; each row below comes from http->Listing().
  WithHttpFailureDetails(*http, [&] { http->List(); });
  // The header comes first, then one CSV row per entry of the listing.
  std::printf("name,dir,size,time\n");
  for (const THTMLDirEntry& e : http->Listing().Entries()) {
    const std::string line =
        JoinCommaText({e.Name, e.IsDirectory ? "true" : "false", std::to_string(e.Size),
                       FormatDateTime("yyyy-mm-dd hh:mm", e.Modified, FixedFormats())});
    // Control characters are escaped in the whole joined row, so a server-supplied name cannot
    // break the one-row-per-entry output.
    std::printf("%s\n", EscapeControls(line).c_str());  // names come from the server
  }
  // Skipped entries are only reported on standard error; the exit status stays 0.
  if (int bad = http->Listing().BadEntries())
    std::fprintf(stderr, "smtool: %d link(s) skipped: not a plain file name\n", bad);
  return 0;
}

}  // namespace

Command ListCommand() {
  return {"list", "list a directory of the download server", "URL",
          "Reads the directory's HTML listing page and prints name,dir,size,time per entry\n"
          "(time as yyyy-mm-dd hh:mm; today at 00:00 when the page shows none). Time-out,\n"
          "retries and proxy come from the settings.",
          Run};
}

}  // namespace sm::tool
