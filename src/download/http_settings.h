// The HTTP client's settings as the settings store keeps them.
#pragma once

#include <cstdint>
#include <string>

#include "core/ini_reg.h"

namespace sm {

// The largest body a fetch takes. The server's files stay under 60,004
// bytes; listings, news pages and templates are small.
constexpr int64_t kMaxBodyBytes = 1 << 20;
// More repeats than this only keep a broken server busy.
constexpr int kMaxRetries = 10;

struct HttpSettings {
  int read_timeout_ms = 10000;  // before the settings are applied
  int retries = 5;              // repeat attempts after the first, at most kMaxRetries
  int64_t max_body_bytes = kMaxBodyBytes;  // a longer body fails the attempt
  std::string proxy_server;     // empty: no proxy
  int proxy_port = 8080;
  bool proxy_auth = false;  // basic authentication at the proxy
  std::string proxy_user;
  std::string proxy_password;

  // From HTTPTimeOut (seconds), HTTPGetRetries and the Proxy... values.
  static HttpSettings Read(const TIniReg& settings);

  // The longest a fetch may take in all, its retries included: the read
  // time-out, so a server that trickles a byte now and then costs no more
  // than one that says nothing. A cap beyond the data files' (the program
  // update) adds that cap at a slow but honest rate.
  int64_t WholeTransferMs() const;
};

}  // namespace sm
