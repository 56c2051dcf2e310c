// smtool model: import model data into the report, or save a batch as one.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "airspace/model.h"
#include "airspace/report.h"
#include "core/files.h"
#include "core/folder_lock.h"
#include "tools/airspace_arguments.h"
#include "tools/arguments.h"
#include "tools/command.h"
#include "tools/tool_context.h"

namespace sm::tool {
namespace {

// The same file under two spellings compares equal; a missing one is itself.
std::string RealPath(const std::string& path) {
  // realpath fails for a file that does not exist, and then the path comes back unchanged, so a
  // missing target only matches the same spelling.
  char buf[PATH_MAX];
  return ::realpath(path.c_str(), buf) ? std::string(buf) : path;
}

// Any colour other than kRed and kAboveModel prints as black.
const char* ColourName(CellColour c) {
  if (c == kRed) return "red";
  if (c == kAboveModel) return "green";
  return "black";
}

// Builds CRLF-ended text: the first Save Data line as the header, then per view its caption and
// one cell per value, joined as value|model0|model1|model2|colour.
std::string ReportWithModel(TAirspace& airspace) {
  std::string out = SaveDataLines(airspace, false).front() + "\r\n";
  for (const auto& view : airspace.views) {
    out += view->caption;
    for (size_t i = 0; i < view->value_texts.size(); ++i) {
      // A model row shorter than the value row gives empty model text for the cells past its end.
      // With five values and three model texts, cells 3 and 4 have empty model parts.
      auto model = [&](int j) { return i < view->model_texts[j].size() ? view->model_texts[j][i] : std::string(); };
      CellColour colour = ViewCellColour(view->value_texts[i], model(0), model(1), model(2), true);
      out += "," + view->value_texts[i] + "|" + model(0) + "|" + model(1) + "|" + model(2) + "|" + ColourName(colour);
    }
    out += "\r\n";
  }
  return out;
}

int Run(const std::vector<std::string>& args) {
  Arguments a(args, {"airspace", "start"});
  // Exactly three positionals: site folder, action, then file.
  a.RequirePositional(3, 3);
  const std::string& action = a.Positional()[1];
  const std::string& file = a.Positional()[2];
  if (action != "import" && action != "save") throw UsageError("the action is import or save");
  ToolContext tool;
  std::unique_ptr<TSite> site = TSite::Create(tool.ctx(), a.Positional()[0]);
  CreateAirspaces(*site);
  TAirspace& airspace = PickAirspace(*site, a.Value("airspace"));
  // The report is computed before either action, because both the model import and the batch
  // lookup read the airspace's report state.
  ComputeReport(airspace);
  if (action == "import") {
    // Model files live in the model folder: the file named goes there,
    // replacing one of the same name.
    const std::string name = FileNameOf(file);
    const std::string target = site->model_folder + name;
    // The source file is checked before anything is copied, so a refused file leaves the model
    // folder as it was.
    CheckModelFile(file);
    // Resolved paths are compared so that naming a file already in the model folder does not copy
    // it onto itself.
    if (RealPath(file) != RealPath(target)) {
      // The folder lock is held only for the write.
      FolderLock lock(site->folder);
      WriteFileAtomically(target, ReadFileBytes(file));
    }
    ImportModel(airspace, name);
    std::string out = ReportWithModel(airspace);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
  }
  // Batches are matched by their start truncated to the day, so any time on the --start day
  // matches.
  long long start = RequireDay(a.Value("start"), "start");
  for (const auto& batch : airspace.batches)
    if (Truncate(batch->start) == start) return SaveAsModel(airspace, *batch, file) ? 0 : 1;
  throw std::runtime_error("no stored batch starts on that day");
}

}  // namespace

Command ModelCommand() {
  return {"model", "import model data into an airspace's report, or save a batch as a model",
          "SITEDIR [--airspace NAME] import FILE.mdl | SITEDIR [--airspace NAME] save --start DATE FILE.mdl",
          "import: reads the model file (copied into the site's mdldata folder, replacing one of its name) and\n"
          "prints the report header and one line per view whose cells are value|low|model|high|colour,\n"
          "colour being black, red (below the model band) or green (above it).\n"
          "save: writes the stored batch starting on --start as a model file.",
          Run};
}

}  // namespace sm::tool
