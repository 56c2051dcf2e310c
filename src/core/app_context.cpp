/*
 * Constructs the context and sends the problems the program survives to the error log, a message
 * box or both, by severity and by the settings-failure flag.
 */
#include "core/app_context.h"

namespace sm {

// The registry is opened from env.registry_path after env is moved in; this works because env is
// declared before registry, and members are initialised in that order.
AppContext::AppContext(UiHost& ui_host, const Clock& clk, Environment environment)
    : ui(ui_host), clock(clk), env(std::move(environment)), registry(std::make_shared<RegistryFile>(env.registry_path)) {}

AppContext::~AppContext() = default;

int AppContext::CurrentYear() const { return DecodeDate(clock.Now()).year; }

void ReportError(AppContext& ctx, const std::string& message, int severity) {
  if (ctx.error_log) ctx.error_log->Add(SeverityTag(severity) + " " + message);
  if (!ctx.error_log || severity >= 200) ctx.ui.ShowPlainMessage(message);
}

void ReportSettingsFailure(AppContext& ctx, const std::string& message) {
  if (ctx.error_log) ctx.error_log->Add(SeverityTag(200) + " " + message);
  // The flag is set before the message is shown, so later failures in the run only reach the log.
  if (ctx.settings_failure_shown) return;
  ctx.settings_failure_shown = true;
  ctx.ui.ShowMessage(message, MessageKind::Warning, kButtonOk);
}

void WriteSettingsGuarded(AppContext& ctx, const std::function<void()>& write) {
  try {
    write();
  } catch (const std::exception& e) {
    ReportSettingsFailure(ctx, e.what());
  }
}

bool ShowCheckMessage(AppContext& ctx, const std::string& message, const std::string& check_caption, bool checked) {
  return ctx.ui.ShowCheckMessage(message, check_caption, checked);
}

}  // namespace sm
