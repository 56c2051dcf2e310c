/*
 * Builds the shared state in AppContext at start and tears it down at exit. StartProgramState
 * sweeps leftovers, opens the Settings section, settles the folders and loads the stored status.
 * ShutdownProgramState saves that status through the same settings object, then releases it, and
 * closes the error log last.
 */
#include "core/startup.h"

#include "core/default_template.h"
#include "core/files.h"
#include "core/leftovers.h"
#include "core/text.h"
#include "core/version.h"

namespace sm {

void StartProgramState(AppContext& ctx, const FormatSettings& locale, ProgramRole role) {
  // Only the window role establishes the desktop data folder (through ctx.ui) and moves a dropped
  // sminit.dat from it into the program folder.
  const bool window = role == ProgramRole::Window;
  ctx.folders.program = WithTrailingSlash(ctx.env.program_folder);
  ctx.folders.temp = WithTrailingSlash(ctx.env.temp_folder);
  if (window) {
    ctx.folders.desktop_data = EstablishDesktopDataFolder(ctx.env, ctx.ui);
    MoveDroppedFile(ctx.folders.desktop_data, "sminit.dat", ctx.folders.program);
  } else {
    ctx.folders.desktop_data = DesktopDataFolder(ctx.env);
  }

  // An unreadable settings file is reported but does not stop start-up, which goes on with default
  // values.
  if (!ctx.registry->Current()->readable)
    ReportSettingsFailure(ctx, "Cannot read the settings file " + ctx.env.registry_path +
                                   ": Stallminder runs on its default settings and leaves the file as it is");
  // What writers killed in an earlier run left goes before anything reads.
  const std::time_t started = ProgramStartTime();
  ctx.registry->SweepLeftovers(started);
  ctx.settings = std::make_unique<TIniReg>(ctx.registry, "Settings");
  TIniReg& settings = *ctx.settings;
  ctx.startup = StartupSettings::Read(settings);

  if (role == ProgramRole::Settings) {
    // Changing settings must work whatever folder is stored, or a bad one
    // could never be mended.
    const std::string default_dir = DefaultMainLogDir(ctx.env);
    // Only the default folder is created; a stored folder other than the default that is missing
    // only draws a warning.
    std::string stored = ToNativePath(settings.ReadString("MainLogDir", default_dir));
    if (stored == default_dir) CreateDirectories(stored);
    ctx.folders.main_log_dir = WithTrailingSlash(stored);
    if (!DirectoryExists(stored))
      ctx.ui.ShowMessage("The Main Logging Directory " + stored + " does not exist", MessageKind::Warning, kButtonOk);
  } else {
    ctx.folders.main_log_dir = EstablishMainLogDir(settings, ctx.ui, DefaultMainLogDir(ctx.env));
  }
  SweepLeftovers(ctx.folders.main_log_dir, started, /*making_folders=*/true);
  // The lambda reads ctx.log_location at each call, so ctx must outlive the error log.
  if (window)
    ctx.error_log = std::make_unique<TErrorLog>(ctx.folders.main_log_dir + "SMErrLog.txt",
                                                [&ctx] { return ctx.log_location; });
  ctx.stored_status.Load(settings, ctx.Today());
  // ProgDir is written only when it differs, so an unchanged start writes nothing.
  if (window && settings.ReadString("ProgDir", "") != ctx.folders.program)
    WriteSettingsGuarded(ctx, [&] { settings.WriteString("ProgDir", ctx.folders.program); });

  ctx.formats.InitFormats(locale);

  std::string version = VersionInfoString("FileVersion");
  // version_changed is set for every role, but only the window stores the new version.
  ctx.version_changed = settings.ReadString("Version", "") != version;
  if (window && ctx.version_changed) WriteSettingsGuarded(ctx, [&] { settings.WriteString("Version", version); });

  if (window) MoveDroppedFile(ctx.folders.desktop_data, "smt.dat", ctx.folders.main_log_dir);
  std::string template_path = ctx.folders.main_log_dir + "smt.dat";
  if (window) WriteDefaultTemplate(ctx, ctx.folders.main_log_dir);
  // The template is loaded in any role when the file exists, after the window may have moved it or
  // written the default.
  if (FileExists(template_path)) ctx.global_template = std::make_unique<IniFile>(template_path);
  ctx.first_idle_check_pending = window;
}

void ShutdownProgramState(AppContext& ctx, const std::function<void()>& release_upper) {
  ctx.http.reset();
  // ctx.settings is null when start-up did not get as far as creating it; the status can only be
  // saved before the settings object is released.
  if (ctx.settings) {
    WriteSettingsGuarded(ctx, [&ctx] { ctx.stored_status.Save(*ctx.settings); });
  }
  ctx.settings.reset();
  ctx.global_template.reset();
  if (release_upper) release_upper();
  if (ctx.error_log) {
    try {
      ctx.error_log->Close(ctx.clock.Now(), ctx.formats.LocaleFormats());
    } catch (const std::exception& e) {
      ctx.error_log.reset();
      ctx.ui.ShowPlainMessage(e.what());
    }
    // The log is released whether Close succeeded or threw.
    ctx.error_log.reset();
  }
}

}  // namespace sm
