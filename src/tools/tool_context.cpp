/*
 * Creates the AppContext over ui_ and clock_, which are declared before ctx_ and so are already
 * built, then starts program state.
 */
#include "tools/tool_context.h"

#include "core/startup.h"

namespace sm::tool {

ToolContext::ToolContext(ProgramRole role)
    : ctx_(std::make_unique<AppContext>(ui_, clock_, Environment::FromProcess())) {
  StartProgramState(*ctx_, FormatsFromEnvironmentLocale(), role);
}

}  // namespace sm::tool
