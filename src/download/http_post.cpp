/*
 * Sends a form body as one POST through libcurl and reports only whether the server answered 2xx;
 * the answer's body is read and thrown away. The time limits and the proxy come from HttpSettings.
 */
#include "download/http_post.h"

#include <curl/curl.h>

#include <memory>

namespace sm {
namespace {

// Reports every byte as taken so libcurl keeps reading; a smaller count would make it abort the
// transfer with a write error.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

bool PostForm(const std::string& url, const std::string& body, const HttpSettings& settings) {
  // The handle is released by curl_easy_cleanup on every return path, the early false returns
  // included.
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return false;
  CURL* c = curl.get();
  // Keeps libcurl from using signals for its time-outs.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are not followed, so a 3xx answer makes the call return false.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.read_timeout_ms));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.WholeTransferMs()));
  curl_easy_setopt(c, CURLOPT_PROXY, settings.proxy_server.c_str());
  curl_easy_setopt(c, CURLOPT_NOPROXY, "");
  curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(settings.proxy_port));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Discard);
  if (curl_easy_perform(c) != CURLE_OK) return false;
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // 204 / 100 is 2, so true; 301 / 100 is 3, so false.
  return status / 100 == 2;
}

}  // namespace sm
