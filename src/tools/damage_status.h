// The exit status of a command that wrote what it read through a log
// manager: a damaged data file costs rows, and a script must see that.
#pragma once

#include "logdata/log_mgr.h"

namespace sm::tool {

// 0 when no file was damaged; otherwise says on standard error that the
// output lacks rows, naming the first damaged file, and answers 1.
int StatusAfterReading(const TLogMgr& mgr);

}  // namespace sm::tool
