/*
 * Wraps one libcurl easy handle for HTTP and HTTPS GETs. The constructor sets the options that
 * never change and points every callback at this object. Get sets the limits and proxy for each
 * request, runs the transfer, and returns the status, the body or an error. The Hooks callbacks
 * turn libcurl events into Listener calls: a new socket reports connecting, the first header after
 * it reports connected, progress may cancel the transfer, and a closed socket reports
 * disconnected. body_ and max_body_ are set by each Get, and only the body callback uses them.
 */
#include "download/curl_get.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace sm {
namespace {

// Whole data files in a few reads; progress events still come per read.
constexpr long kReceiveBufferSize = 64 * 1024;

// Turns any rejected option into a runtime_error starting with "Http: ".
template <typename T>
void SetOption(CURL* curl, CURLoption option, T value) {
  const CURLcode rc = curl_easy_setopt(curl, option, value);
  if (rc != CURLE_OK) throw std::runtime_error(std::string("Http: ") + curl_easy_strerror(rc));
}

}  // namespace

struct CurlGet::Hooks {
  // Returning fewer bytes than libcurl passed in makes it abort the transfer with a write error.
  // body_too_large_ lets Get report that as an oversize body instead. For example, with a cap of
  // 1000, 900 bytes held and 200 arriving, the total of 1100 is over the cap and nothing is
  // appended.
  static size_t Body(char* data, size_t size, size_t count, void* self) {
    auto* me = static_cast<CurlGet*>(self);
    // Stop reading at the cap, so an endless body costs no memory.
    if (static_cast<int64_t>(me->body_->size() + size * count) > me->max_body_) {
      me->body_too_large_ = true;
      return 0;
    }
    me->body_->append(data, size * count);
    return size * count;
  }

  static size_t Header(char*, size_t size, size_t count, void* self) {
    auto* me = static_cast<CurlGet*>(self);
    // SocketOptions sets new_connection_, so OnConnected fires once per new connection, on its
    // first header line. A reused connection reports nothing.
    if (me->new_connection_) {
      me->new_connection_ = false;
      me->listener_.OnConnected();
    }
    return size * count;
  }

  static int TransferInfo(void* self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    // A non-zero return makes libcurl abort the transfer, so OnProgress returning false cancels
    // the request.
    return static_cast<CurlGet*>(self)->listener_.OnProgress(dltotal, dlnow) ? 0 : 1;
  }

  static int SocketOptions(void* self, curl_socket_t, curlsocktype purpose) {
    auto* me = static_cast<CurlGet*>(self);
    // Only the main connection socket counts as a connection attempt.
    if (purpose == CURLSOCKTYPE_IPCXN) {
      me->new_connection_ = true;
      me->listener_.OnConnecting();
    }
    return CURL_SOCKOPT_OK;
  }

  static int CloseSocket(void* self, curl_socket_t socket) {
    auto* me = static_cast<CurlGet*>(self);
    // The socket is still closed here because libcurl leaves the closing to this callback;
    // closing_ only silences the listener.
    if (!me->closing_) me->listener_.OnDisconnected();
    return ::close(socket);
  }
};

void CurlGet::Cleanup::operator()(CURL* curl) const { curl_easy_cleanup(curl); }

CurlGet::CurlGet(Listener& listener) : listener_(listener), curl_(curl_easy_init()) {
  if (!curl_) throw std::runtime_error("Http: cannot start the HTTP client");
  // NOSIGNAL keeps libcurl's time-outs from using signals. With FOLLOWLOCATION off, a redirect
  // comes back as its own status.
  SetOption(curl_.get(), CURLOPT_NOSIGNAL, 1L);
  SetOption(curl_.get(), CURLOPT_FOLLOWLOCATION, 0L);
  SetOption(curl_.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  SetOption(curl_.get(), CURLOPT_BUFFERSIZE, kReceiveBufferSize);
  SetOption(curl_.get(), CURLOPT_TCP_NODELAY, 1L);
  SetOption(curl_.get(), CURLOPT_WRITEFUNCTION, &Hooks::Body);
  SetOption(curl_.get(), CURLOPT_WRITEDATA, this);
  SetOption(curl_.get(), CURLOPT_HEADERFUNCTION, &Hooks::Header);
  SetOption(curl_.get(), CURLOPT_HEADERDATA, this);
  // The transfer-info callback is called only while NOPROGRESS is 0.
  SetOption(curl_.get(), CURLOPT_NOPROGRESS, 0L);
  SetOption(curl_.get(), CURLOPT_XFERINFOFUNCTION, &Hooks::TransferInfo);
  SetOption(curl_.get(), CURLOPT_XFERINFODATA, this);
  SetOption(curl_.get(), CURLOPT_SOCKOPTFUNCTION, &Hooks::SocketOptions);
  SetOption(curl_.get(), CURLOPT_SOCKOPTDATA, this);
  SetOption(curl_.get(), CURLOPT_CLOSESOCKETFUNCTION, &Hooks::CloseSocket);
  SetOption(curl_.get(), CURLOPT_CLOSESOCKETDATA, this);
}

CurlGet::~CurlGet() {
  // The destructor body runs before the curl_ member is cleaned up, so the socket closes during
  // cleanup already see closing_.
  closing_ = true;  // the handle closes its connections as it goes
}

CurlGet::Result CurlGet::Get(const std::string& url, const HttpSettings& settings, int64_t time_limit_ms) {
  SetOption(curl_.get(), CURLOPT_URL, url.c_str());
  // A zero or negative limit becomes 1 ms, and the upper cap keeps the value within a long.
  const long limit = static_cast<long>(std::clamp<int64_t>(time_limit_ms, 1, 1L << 30));
  SetOption(curl_.get(), CURLOPT_CONNECTTIMEOUT_MS, std::min<long>(settings.read_timeout_ms, limit));
  // Nothing received for the read time-out (whole seconds) ends the request.
  SetOption(curl_.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Rounds up to whole seconds, with at least one: 1500 ms gives 2 s and 0 ms gives 1 s.
  SetOption(curl_.get(), CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max(1, (settings.read_timeout_ms + 999) / 1000)));
  SetOption(curl_.get(), CURLOPT_TIMEOUT_MS, limit);
  // libcurl can refuse a body whose announced length is over the cap; the Body callback catches
  // bodies that arrive without a length.
  SetOption(curl_.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.max_body_bytes));
  // An empty proxy also keeps the environment's proxy variables out.
  SetOption(curl_.get(), CURLOPT_PROXY, settings.proxy_server.c_str());
  SetOption(curl_.get(), CURLOPT_NOPROXY, "");
  SetOption(curl_.get(), CURLOPT_PROXYPORT, static_cast<long>(settings.proxy_port));
  SetOption(curl_.get(), CURLOPT_PROXYAUTH, static_cast<unsigned long>(settings.proxy_auth ? CURLAUTH_BASIC : CURLAUTH_NONE));
  SetOption(curl_.get(), CURLOPT_PROXYUSERNAME, settings.proxy_auth ? settings.proxy_user.c_str() : "");
  SetOption(curl_.get(), CURLOPT_PROXYPASSWORD, settings.proxy_auth ? settings.proxy_password.c_str() : "");

  Result result;
  // The buffer must outlive curl_easy_perform, and it is unset again below because it is a local
  // array.
  char error[CURL_ERROR_SIZE] = {};
  SetOption(curl_.get(), CURLOPT_ERRORBUFFER, error);
  body_ = &result.body;
  max_body_ = settings.max_body_bytes;
  body_too_large_ = false;
  const CURLcode rc = curl_easy_perform(curl_.get());
  body_ = nullptr;
  SetOption(curl_.get(), CURLOPT_ERRORBUFFER, static_cast<char*>(nullptr));
  if (rc == CURLE_OK) {
    result.completed = true;
    // Any HTTP status, 404 included, counts as a completed transfer; the caller judges status.
    curl_easy_getinfo(curl_.get(), CURLINFO_RESPONSE_CODE, &result.status);
  } else {
    result.timed_out = rc == CURLE_OPERATION_TIMEDOUT;
    result.error = body_too_large_ || rc == CURLE_FILESIZE_EXCEEDED
                       ? "Http: body longer than " + std::to_string(settings.max_body_bytes) + " bytes"
                       : (error[0] ? std::string(error) : std::string(curl_easy_strerror(rc)));
    // A partial body is dropped, so a failed request never returns part of its data.
    result.body.clear();
  }
  return result;
}

}  // namespace sm
