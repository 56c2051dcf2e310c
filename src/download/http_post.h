// One HTTP POST of a form body, for the statistics report; the answer is
// not read. Bounded in time like every transfer.
#pragma once

#include <string>

#include "download/http_settings.h"

namespace sm {

// False when the request failed or the answer was not 2xx.
bool PostForm(const std::string& url, const std::string& body, const HttpSettings& settings);

}  // namespace sm
