#include "download/ftp_by_http.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/files.h"
#include "core/text.h"
#include "download/curl_get.h"
#include "download/http_status.h"

namespace sm {
namespace {

// "http://host:80/x" -> "host".
std::string HostOf(std::string_view server) {
  const size_t scheme = server.find("//");
  if (scheme != std::string_view::npos) server.remove_prefix(scheme + 2);
  server = server.substr(0, server.find('/'));
  return std::string(server.substr(0, server.find(':')));
}

// A short pause that grows with each failed attempt, so a failing server is
// not hammered: 100 ms after the first, up to one second.
std::chrono::milliseconds RetryPause(int attempt) {
  return std::chrono::milliseconds(std::min(1000, 100 * (attempt + 1)));
}

// Failures that may pass: no answer, a time-out and the server's own
// trouble. Anything else (404 above all) answers the same next time.
bool MayPass(int status) { return status == 0 || status == 408 || status / 100 == 5; }

}  // namespace

// Turns libcurl's callbacks into the client's events and breaks the request
// off once cancelled (from any thread: the window's Cancel button).
class TFtpByHttp::Events : public CurlGet::Listener {
 public:
  explicit Events(const std::atomic<bool>& cancelled) : cancelled_(cancelled) {}

  TransferObserver none;  // ignores everything
  TransferObserver* observer = &none;

  void BeginAttempt() {
    work_begun_ = false;
    received_ = -1;
  }
  void EndAttempt() {
    if (work_begun_) observer->OnWorkEnd();
  }

  bool OnProgress(int64_t expected, int64_t received) override {
    if (!work_begun_ && (expected > 0 || received > 0)) {
      work_begun_ = true;
      observer->OnWorkBegin(expected);
    }
    if (work_begun_ && received != received_) {
      received_ = received;
      observer->OnWork(received);
    }
    return !cancelled_;
  }
  // Waits in short steps, so Cancel ends the wait.
  void Pause(std::chrono::milliseconds length) {
    const auto end = std::chrono::steady_clock::now() + length;
    while (!cancelled_ && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  void OnConnecting() override { observer->OnStatus("Connecting"); }
  // Connecting has a status text only: the other two have events of their own.
  void OnConnected() override { observer->OnConnected(); }
  void OnDisconnected() override { observer->OnDisconnected(); }

 private:
  const std::atomic<bool>& cancelled_;
  bool work_begun_ = false;
  int64_t received_ = -1;
};

TFtpByHttp::TFtpByHttp(const Clock& clock)
    : clock_(clock), events_(std::make_unique<Events>(cancelled_)),
      curl_(std::make_unique<CurlGet>(*events_)) {}

// The handle goes first: it still reports closing connections.
TFtpByHttp::~TFtpByHttp() { curl_.reset(); }

void TFtpByHttp::ApplySettings(const HttpSettings& settings) {
  settings_ = settings;
  Retries = settings.retries;
}

void TFtpByHttp::SetObserver(TransferObserver* observer) { events_->observer = observer ? observer : &events_->none; }

void TFtpByHttp::SetServer(std::string_view server) {
  server_ = std::string(server);
  host_ = HostOf(server);
}

void TFtpByHttp::ChangeDir(std::string_view dir) {
  std::string d = dir.empty() ? "/" : WithTrailingSlash(dir);
  current_dir_ = d[0] == '/' ? d : current_dir_ + d;
  url_ = server_ + current_dir_;
}

std::string TFtpByHttp::FileUrl(std::string_view name) const {
  if (!name.empty() && name[0] == '/') return server_ + std::string(name);
  return server_ + current_dir_ + std::string(name);
}

void TFtpByHttp::List() {
  listing_.Clear();
  if (!IndexPage.empty()) {
    try {
      ListFrom(FileUrl(IndexPage));
    } catch (const EFtpCancelledError&) {
      throw;
    } catch (const std::exception&) {
      // A missing or unreadable index page: the directory itself answers.
      listing_.Clear();
    }
  }
  if (listing_.Count() == 0) ListFrom(server_ + current_dir_);
  events_->observer->OnTransferEnd();
}

void TFtpByHttp::ListFrom(const std::string& url) {
  url_ = url;
  Fetch();
  listing_.ParseStream(buffer_, clock_.Now());
}

void TFtpByHttp::GetFile(std::string_view name, const std::string& local_path) {
  url_ = FileUrl(name);
  Fetch();
  WriteFileAtomically(local_path, buffer_);
}

// A counter source is requested only from the server the listing came from:
// a path on it, or a full http(s) address naming its host.
std::optional<std::string> TFtpByHttp::CgiSourceUrl(const std::string& source) const {
  if (!source.empty() && source[0] == '/' && (source.size() < 2 || source[1] != '/')) return server_ + source;
  const bool http = IStartsWith(source, "http://") || IStartsWith(source, "https://");
  if (!http || !IEquals(HostOf(source), host_)) return std::nullopt;
  return source;
}

const std::string& TFtpByHttp::Get(std::string_view name) {
  url_ = FileUrl(name);
  Fetch();
  return buffer_;
}

void TFtpByHttp::FetchCgiSources() {
  const std::string saved = url_;
  const std::vector<std::string> sources = listing_.CgiSources;
  for (const std::string& source : sources) {
    const std::optional<std::string> url = CgiSourceUrl(source);
    if (!url) continue;
    url_ = *url;
    try {
      Fetch();
    } catch (const std::exception&) {
      break;  // counters are a courtesy; the first failure ends them
    }
  }
  url_ = saved;
}

void TFtpByHttp::SetCancelled(bool cancelled) { cancelled_ = cancelled; }

void TFtpByHttp::ResetStatistics() { statistics_ = {}; }

void TFtpByHttp::Fetch() {
  TransferObserver& observer = *events_->observer;
  url_ = ReplaceAll(url_, " ", "%20");
  observer.OnTransferStart();
  ++statistics_.GetCount;
  if (url_.find("//") == std::string::npos) url_ = "http://" + url_;
  const int retries = std::clamp(Retries, 0, kMaxRetries);
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(settings_.WholeTransferMs());
  const auto left = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  };
  last_status_ = 0;
  for (int attempt = 0; attempt <= retries; ++attempt) {
    if (cancelled_) throw EFtpCancelledError();
    if (attempt > 0 && left() <= 0) break;
    Attempt(std::max<int64_t>(1, left()));
    observer.OnGetAttempt(url_, last_status_, attempt);
    if (last_status_ == 408) ++statistics_.TimeoutCount;
    if (last_status_ / 100 == 2 || !MayPass(last_status_)) break;
    ++statistics_.RetryCount;
    if (attempt < retries) events_->Pause(std::min(RetryPause(attempt), std::chrono::milliseconds(std::max<int64_t>(0, left()))));
  }
  // A transfer broken off by Cancel on its last attempt is a cancellation
  // too, not a server failure.
  if (cancelled_) throw EFtpCancelledError();
  observer.OnTransferEnd();
  if (last_status_ / 100 != 2) {
    ++statistics_.ErrorCount;
    throw EHttpServerError();
  }
  statistics_.BytesTotal += static_cast<int64_t>(buffer_.size());
}

void TFtpByHttp::Attempt(int64_t time_limit_ms) {
  buffer_.clear();
  events_->BeginAttempt();
  CurlGet::Result result = curl_->Get(url_, settings_, time_limit_ms);
  events_->EndAttempt();
  last_timed_out_ = result.completed ? result.status == 408 : result.timed_out;
  if (result.completed) {
    ++statistics_.AnswerCount;
    last_status_ = static_cast<int>(result.status);
  } else {
    last_status_ = 0;
  }
  if (last_status_ / 100 == 2) {
    buffer_ = std::move(result.body);
    return;
  }
  if (result.completed) {
    last_error_ = HttpGetErrorText(last_status_);
    const std::string text = HttpStatusText(last_status_);
    failure_reason_ = std::to_string(last_status_) + (text.empty() ? "" : " " + text);
  } else {
    last_error_ = result.error;
    failure_reason_ = result.timed_out ? "timed out after " + std::to_string((settings_.WholeTransferMs() + 999) / 1000) + " s"
                                       : result.error;
  }
}

}  // namespace sm
