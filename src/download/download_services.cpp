/*
 * Builds the program-wide download objects, dial-up service first because the manager made next
 * holds a reference to it, then sets that manager up from Settings.
 */
#include "download/download_services.h"

namespace sm {

std::shared_ptr<DownloadServices> CreateDownloadServices(AppContext& ctx) {
  auto services = std::make_shared<DownloadServices>();
  services->dial_up_service = CreateDialUpService();
  services->ras = std::make_unique<TMNRas>(*services->dial_up_service, ctx.ui, ctx.clock);
  ConfigureDialUp(*services->ras, ctx.Section("Settings"));
  services->secure = std::make_unique<TSecure>(ctx);
  return services;
}

}  // namespace sm
