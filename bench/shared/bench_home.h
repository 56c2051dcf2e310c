// The program's folders inside one benchmark folder: registry, data home
// (and so the Main Logging Directory), desktop and program folder.
#pragma once

#include <filesystem>

#include "core/folders.h"

namespace sm::bench {

inline Environment HomeEnvironment(const std::filesystem::path& home) {
  Environment env;
  env.registry_path = (home / "registry.ini").string();
  env.data_home = (home / "share").string();
  env.desktop_folder = (home / "Desktop").string();
  env.temp_folder = home.string();
  env.program_folder = (home / "bin/").string();
  return env;
}

}  // namespace sm::bench
