/*
 * Turns the stored HTTP values into an HttpSettings with clamped ranges. It also derives the
 * whole-transfer limit from the read time-out and the body cap.
 */
#include "download/http_settings.h"

#include <algorithm>

namespace sm {

HttpSettings HttpSettings::Read(const TIniReg& settings) {
  HttpSettings s;
  // Seconds in the store; a nonsensical value must not switch time-outs off
  // or overflow.
  const int seconds = std::clamp(settings.ReadInteger("HTTPTimeOut", 20), 1, 24 * 3600);
  // At most 86,400 s, which gives 86,400,000 ms and still fits an int.
  s.read_timeout_ms = seconds * 1000;
  s.retries = std::clamp(settings.ReadInteger("HTTPGetRetries", 5), 0, kMaxRetries);
  s.proxy_server = settings.ReadString("ProxyServer", "");
  s.proxy_port = settings.ReadInteger("ProxyPort", 8080);
  s.proxy_auth = settings.ReadBool("ProxyAuth", false);
  s.proxy_user = settings.ReadString("ProxyUser", "");
  s.proxy_password = settings.ReadString("ProxyPwd", "");
  return s;
}

int64_t HttpSettings::WholeTransferMs() const {
  constexpr int64_t kSlowestBytesPerSecond = 16 * 1024;
  // Caps up to kMaxBodyBytes get the read time-out alone.
  if (max_body_bytes <= kMaxBodyBytes) return read_timeout_ms;
  // A 4 MiB cap (4,194,304 bytes) at 16 KiB/s adds 256,000 ms.
  return read_timeout_ms + max_body_bytes * 1000 / kSlowestBytesPerSecond;
}

}  // namespace sm
