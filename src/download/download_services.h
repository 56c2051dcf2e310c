// The program-wide objects of the download that live for the whole run of
// the program: the dial-up service and manager, and the server account with
// the intake of the provisioning files.
#pragma once

#include <memory>

#include "core/app_context.h"
#include "download/dial_up_service.h"
#include "download/mn_ras.h"
#include "download/secure.h"

namespace sm {

struct DownloadServices {
  std::unique_ptr<DialUpService> dial_up_service;
  std::unique_ptr<TMNRas> ras;
  std::unique_ptr<TSecure> secure;
};

// Made at start-up, once the Main Logging Directory, the settings and the
// error log exist: takes in delivered provisioning files and sets up the
// dial-up manager from the settings.
std::shared_ptr<DownloadServices> CreateDownloadServices(AppContext& ctx);

}  // namespace sm
