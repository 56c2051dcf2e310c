// The global template a first start writes: a Main Logging Directory with
// no smt.dat gets the one the program carries, so sites open at once.
#pragma once

#include <string>

#include "core/app_context.h"

namespace sm {

// Writes the context's default template as smt.dat into `folder` when the
// folder has none, and says so in the error log. False when nothing was
// written: the folder has a template already, the program carries none, or
// the folder cannot be written.
bool WriteDefaultTemplate(AppContext& ctx, const std::string& folder);

}  // namespace sm
