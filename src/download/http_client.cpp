/*
 * Makes the shared HTTP client from the settings, and adds the client's last error text to its
 * server failures.
 */
#include "download/http_client.h"

#include <stdexcept>

namespace sm {

std::shared_ptr<TFtpByHttp> CreateHttpClient(AppContext& ctx) {
  auto http = std::make_shared<TFtpByHttp>(ctx.clock);
  ApplyHttpSettings(ctx, *http);
  return http;
}

void ApplyHttpSettings(AppContext& ctx, TFtpByHttp& http) {
  // Uses the loaded settings when present, else the context's Settings section.
  http.ApplySettings(HttpSettings::Read(ctx.settings ? *ctx.settings : ctx.Section("Settings")));
}

void WithHttpFailureDetails(const TFtpByHttp& http, const std::function<void()>& transfer) {
  try {
    transfer();
  } catch (const EHttpServerError& e) {
    throw std::runtime_error(std::string(e.what()) + ": " + http.LastError());
  }
}

}  // namespace sm
