/*
 * Writes the carried template into a folder lacking smt.dat and reports the outcome at severity
 * 100.
 */
#include "core/default_template.h"

#include <exception>

#include "core/files.h"
#include "core/text.h"

namespace sm {

bool WriteDefaultTemplate(AppContext& ctx, const std::string& folder) {
  const std::string path = WithTrailingSlash(folder) + "smt.dat";
  // An existing smt.dat is never overwritten, and nothing is reported in that case.
  if (ctx.default_template.empty() || FileExists(path)) return false;
  try {
    WriteFileAtomically(path, ctx.default_template);
  } catch (const std::exception& e) {
    ReportError(ctx, "Cannot write the default template " + path + ": " + e.what(), 100);
    return false;
  }
  ReportError(ctx, "No template smt.dat was found in " + WithTrailingSlash(folder) +
                       "; the program's default template was written there", 100);
  return true;
}

}  // namespace sm
