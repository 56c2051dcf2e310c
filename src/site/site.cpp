/*
 * Opens a site folder: recovers it, reads its ini files, picks a template, makes its subfolders,
 * loads lookup tables and opens a log manager over site.ini's data sources, then fills the site
 * page when one is given. The shared range-load state gets the display-time offset, and its row
 * times are cleared on open and on close.
 */
#include "site/site.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "core/files.h"
#include "core/text_editor.h"
#include "core/text.h"
#include "logdata/range_load_state.h"
#include "logdata/site_log.h"

namespace sm {
namespace {

void MakeSubfolder(const std::string& folder) {
  if (!CreateDirectoryOneLevel(folder)) throw std::runtime_error("Cannot create folder " + folder + ": " + std::strerror(errno));
}

}  // namespace

std::string DisplayDateTime(const AppContext& ctx, TDateTime value) {
  const FormatSettings& fs = ctx.DisplayFormats();
  return FormatDateTime(fs.short_date, value, fs) + " " + FormatDateTime(fs.short_time, value, fs);
}

// A GMT offset of 10 hours gives 10 / 24 ≈ 0.4167 of a day.
double ComputeDisplayTimeOffset(bool use_log_time, int gmt_offset_hours) {
  if (use_log_time) return 0;
  if (gmt_offset_hours >= 24 || gmt_offset_hours <= -24) throw std::runtime_error("Invalid argument to time encode");
  return gmt_offset_hours / 24.0;
}

std::unique_ptr<TSite> TSite::Create(AppContext& ctx, const std::string& site_folder, SitePage* page) {
  std::unique_ptr<TSite> site(new TSite(ctx));
  site->folder = site_folder;
  while (site->folder.size() > 1 && site->folder.back() == '/') site->folder.pop_back();
  const std::string base = site->folder + "/";
  RecoverSiteFolder(ctx, base);
  if (!FileExists(base + "site.ini")) throw std::runtime_error("No site.ini file found");

  site->site_ini = IniFile(base + "site.ini");
  // The site's own template, else the Main Logging Directory's, else the
  // one beside the site folder (where smtool demo writes it).
  const std::string beside = FolderOf(AbsoluteFolder(site->folder)) + "smt.dat";
  // With no smt.dat in the site and no global template, the file one level up is used; with none
  // anywhere, missing_template_places names the three places and Template() returns null.
  if (FileExists(base + "smt.dat")) {
    site->template_ = std::make_shared<const IniFile>(base + "smt.dat");
  } else if (ctx.global_template) {
    site->template_ = ctx.global_template;
  } else if (FileExists(beside)) {
    site->template_ = std::make_shared<const IniFile>(beside);
  } else {
    site->missing_template_places = base + ", " + ctx.folders.main_log_dir + " or " + FolderOf(beside);
  }
  site->user_ini = IniFile(base + "smuser.ini");

  site->model_folder = base + "mdldata/";
  site->csv_folder = base + "csvdata/";
  site->batch_folder = base + "batches/";
  site->table_folder = base + "smcdata/";
  MakeSubfolder(site->model_folder);
  MakeSubfolder(site->csv_folder);
  MakeSubfolder(site->batch_folder);
  site->proc_id = ReadProcId(site->site_ini);
  MakeSubfolder(site->table_folder);
  std::vector<std::string> refused;
  // Each refused table is reported and the site opens with the rest.
  site->tables = LoadLookupTables(site->table_folder, refused);
  for (const std::string& reason : refused)
    ReportError(ctx, reason + "; the site opens without it", 100);

  RangeLoadState& range = RangeLoad(ctx);
  // An out-of-range GMT offset throws here, after the subfolders and tables are already made.
  range.DisplayTimeOffset = ComputeDisplayTimeOffset(ctx.startup.use_log_time, ctx.startup.gmt_offset);
  range.RowTimes.clear();

  std::vector<std::string> sources;
  for (const auto& [key, value] : site->site_ini.Values("DataSources")) sources.push_back(value);
  site->log_mgr = std::make_unique<TMyLogMgr>(ctx, base, site->proc_id, sources, false);
  // Without an open handle the first and last records stay 0.
  if (site->log_mgr->Handle() != 0) {
    site->first_record_ = site->log_mgr->Start() + range.DisplayTimeOffset;
    site->last_record_ = site->log_mgr->End() + range.DisplayTimeOffset;
  }
  site->batch_type = site->site_ini.ReadString("Site", "BatchType", "Batch");

  ctx.log_location.site_folder = FileNameOf(site->folder);
  if (page) {
    page->SetSiteCaption(ProperCase(FileNameOf(site->folder)));
    // The span shows the log times without the display offset, and time 0 when no handle is open.
    page->SetDataSpan(DisplayDateTime(ctx, site->log_mgr->Handle() ? site->log_mgr->Start() : 0),
                      DisplayDateTime(ctx, site->log_mgr->Handle() ? site->log_mgr->End() : 0));
    page->ShowPageArea();
  }
  return site;
}

TSite::~TSite() {
  ctx.log_location = {};
  // Airspaces first, in list order, then the tables, then the shared rows.
  for (auto& a : airspaces) a.reset();
  airspaces.clear();
  tables.series.clear();
  tables.files.clear();
  RangeLoad(ctx).RowTimes.clear();
  log_mgr.reset();
}

std::unique_ptr<TMyLogMgr> TSite::CreateSourceLogMgr(const std::string& source, bool quiet) const {
  // The folder gets the trailing slash Create also gives the site's own log manager.
  return std::make_unique<TMyLogMgr>(ctx, folder + "/", proc_id, std::vector<std::string>{source}, quiet);
}

void TSite::EditSiteIni() const {
  std::string path = folder + "/site.ini";
  if (!FileExists(path)) return;
  OpenInTextEditor(ctx.ui, path);
}

void TSite::RunNodax() const {
  std::string program = ToNativePath(ctx.startup.nodax_exe);
  std::string ste = folder + "/" + proc_id + ".ste";
  if (!FileExists(program) || !FileExists(ste)) return;
  ctx.ui.StartProgram(program, {"-X", ste});
}

}  // namespace sm
