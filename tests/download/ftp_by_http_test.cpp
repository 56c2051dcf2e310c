// The HTTP client against a real server on 127.0.0.1: retries, events,
// statistics, time-outs, cancellation, listings and the proxy settings.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/files.h"
#include "core/ini_reg.h"
#include "download/ftp_by_http.h"
#include "download/http_status.h"
#include "loopback_server.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

using namespace std::chrono_literals;

// Records every TransferObserver callback so a test can compare the exact sequence: transfer
// events and attempt statuses in order, plus counts of connection and work events.
struct RecordingObserver : TransferObserver {
  std::vector<std::string> events;  // transfer events in order
  std::vector<int> statuses;        // of the attempts
  int connected = 0, disconnected = 0, work_begun = 0, work_ended = 0;
  // -1 means that no work event has arrived yet.
  int64_t expected = -1, last_work = -1;

  void OnTransferStart() override { events.push_back("start"); }
  void OnTransferEnd() override { events.push_back("end"); }
  // Each attempt logs its zero-based number, its status (0 when no answer came) and the URL it
  // requested.
  void OnGetAttempt(const std::string& url, int status, int attempt) override {
    events.push_back("attempt " + std::to_string(attempt) + " " + std::to_string(status) + " " + url);
    statuses.push_back(status);
  }
  void OnConnected() override { ++connected; }
  void OnDisconnected() override { ++disconnected; }
  void OnWorkBegin(int64_t bytes) override {
    ++work_begun;
    expected = bytes;
  }
  void OnWork(int64_t bytes) override { last_work = bytes; }
  void OnWorkEnd() override { ++work_ended; }
};

// A name-first page: the sort link comes before the parent link and makes no entry, so only the
// two file links become entries.
const char kDataListing[] =
    "<html><body><pre><a href=\"?C=N;O=D\">Name</a>\n"
    "<a href=\"/grelm/\">Parent Directory</a>\n"
    "<a href=\"a.smd\">a.smd</a>   15-Jan-2004 15:41   12K\n"
    "<a href=\"my%20file.smd\">my file.smd</a>   16-Jan-2004 10:00   1K\n"
    "</pre></body></html>\n";

// A minimal page whose parent link "/" precedes a single entry, so the listing holds exactly that
// name.
std::string ListingOf(const std::string& name) {
  return "<a href=\"/\">up</a><br><a href=\"" + name + "\">" + name + "</a><br>";
}

class FtpByHttpTest : public ::testing::Test {
 protected:
  // Routes must be registered before Start. The client is then pointed at the server and the
  // observer, so each test starts with a fresh server, client and counters.
  FtpByHttpTest() {
    auto& s = server.server();
    s.Get("/grelm/data/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kDataListing, "text/html");
    });
    s.Get("/grelm/data/a.smd", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("A-data", "application/octet-stream");
    });
    s.Get("/grelm/data/my file.smd", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("spaced", "application/octet-stream");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(100000, 'b'), "application/octet-stream");
    });
    // Fails the first two calls with 503 and answers on the third. The counter is atomic because
    // handlers run on server threads, and each test case resets it.
    s.Get("/flaky", [this](const httplib::Request&, httplib::Response& res) {
      if (++flaky_calls <= 2) {
        res.status = 503;
        return;
      }
      res.set_content("third time", "text/plain");
    });
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      // Holds the answer until the server is released or 30 s have passed, so only a client
      // time-out or a cancel can end the wait early.
      server.WaitForRelease(30s);
      res.set_content("late", "text/plain");
    });
    s.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
      // Announces 1000 bytes but sends only 10, then returns false, so the connection drops
      // mid-body and the attempt gets no complete answer.
      res.set_content_provider(1000, "application/octet-stream",
                               [](size_t, size_t, httplib::DataSink& sink) {
                                 sink.write("only ten b", 10);
                                 return false;  // then the connection drops
                               });
    });
    // Answers with a 302 redirect, which the client must report as an error instead of following.
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/big"); });
    // Listing pages: with an index page, with a missing one, with an empty one.
    s.Get("/idx/grelmdir.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(ListingOf("from-index.smd"), "text/html");
    });
    s.Get("/idx/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(ListingOf("from-dir.smd"), "text/html");
    });
    s.Get("/noidx/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(ListingOf("from-dir.smd"), "text/html");
    });
    s.Get("/emptyidx/grelmdir.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<a href=\"/\">up</a> nothing here", "text/html");
    });
    s.Get("/emptyidx/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(ListingOf("from-dir.smd"), "text/html");
    });
    s.Get("/cgi/", [this](const httplib::Request&, httplib::Response& res) {
      const std::string base = server.Url();
      // Four image sources: two counters on this server, one missing counter that returns 404, and
      // a plain image. Only the three cgi-bin sources are collected.
      res.set_content("<a href=\"/\"></a><img src=\"" + base + "/cgi-bin/count?1\"><img src=\"" + base +
                          "/cgi-bin/missing\"><img src=\"" + base + "/cgi-bin/count?2\"><img src=\"/logo.gif\">",
                      "text/html");
    });
    s.Get("/cgi-bin/count", [](const httplib::Request&, httplib::Response& res) { res.set_content("1", "text/plain"); });
    s.Get("/elsewhere/", [this](const httplib::Request&, httplib::Response& res) {
      // Only the relative source is on the listing's own host and scheme. The first source names
      // another host, and the second uses this host with the ftp scheme.
      res.set_content("<a href=\"/\"></a><img src=\"http://example.invalid/cgi-bin/count?x\"><img src=\"ftp://" +
                          server.HostPort() + "/cgi-bin/count?y\"><img src=\"/cgi-bin/count?z\">",
                      "text/html");
    });
    s.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      // Never ends: every call writes another 64 KiB block and returns true, so only a limit on
      // body size can stop the transfer.
      res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
        static const std::string block(64 * 1024, 'e');
        return sink.write(block.data(), block.size());
      });
    });
    s.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
        // Sends one byte every 300 ms, which keeps each read inside a read time-out but lets the
        // whole transfer go on without end.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return sink.write("t", 1);
      });
    });
    server.Start();
    http.SetObserver(&observer);
    http.SetServer(server.Url());
  }

  // The requests after the ones made so far.
  std::vector<std::string> NewRequests() {
    // Remembers how many requests it has already returned, so each call gives only the later ones.
    // A call made only to skip earlier requests discards them.
    auto all = server.Requests();
    std::vector<std::string> fresh(all.begin() + static_cast<long>(seen_requests), all.end());
    seen_requests = all.size();
    return fresh;
  }

  // Members are destroyed in reverse order, so the client, declared later, goes before the server
  // it may still be connected to.
  test::LoopbackServer server;  // declared first: outlives the client
  std::atomic<int> flaky_calls{0};
  // A fixed clock keeps every time the client records deterministic.
  FixedClock clock{EncodeDateTime(2024, 3, 10, 12, 0, 0)};
  TFtpByHttp http{clock};
  RecordingObserver observer;
  test::TempDir dir;
  size_t seen_requests = 0;
};

TEST_F(FtpByHttpTest, ChangeDirFormsTheUrl) {
  struct Step {
    const char* dir;
    const char* current;
  };
  // A relative name extends the current directory and a leading slash replaces it. A trailing
  // slash is always added, and an empty name gives the root.
  const Step steps[] = {{"", "/"}, {"/grelm/", "/grelm/"}, {"data", "/grelm/data/"}, {"more/", "/grelm/data/more/"},
                        {"/x", "/x/"}};
  for (const Step& s : steps) {
    http.ChangeDir(s.dir);
    EXPECT_EQ(http.CurrentDir(), s.current);
    EXPECT_EQ(http.Url(), server.Url() + s.current);
  }
}

TEST_F(FtpByHttpTest, GetFileWritesTheBodyAndCountsTheFetch) {
  // A bare host gets the scheme; a space travels as %20; the name is taken
  // in the current directory.
  http.SetServer(server.HostPort());
  // Host() drops the port that the server string carries.
  EXPECT_EQ(http.Host(), "127.0.0.1");
  http.ChangeDir("/grelm/data/");
  http.GetFile("my file.smd", dir / "spaced.smd");
  EXPECT_EQ(test::Slurp(dir / "spaced.smd"), "spaced");
  const std::string url = "http://" + server.HostPort() + "/grelm/data/my%20file.smd";
  // One fetch produces start, then a single attempt 0 with status 200 and the encoded URL, then
  // end.
  EXPECT_EQ(observer.events, (std::vector<std::string>{"start", "attempt 0 200 " + url, "end"}));
  EXPECT_EQ(http.Url(), url);
  EXPECT_EQ(http.Buffer(), "spaced");
  EXPECT_EQ(http.LastStatus(), 200);

  // A name beginning with "/" ignores the current directory.
  http.GetFile("/big", dir / "big");
  EXPECT_EQ(test::Slurp(dir / "big").size(), 100000u);
  // The server logs the decoded path, even though the client sent %20.
  EXPECT_EQ(NewRequests(), (std::vector<std::string>{"GET /grelm/data/my file.smd", "GET /big"}));
  const TransferStatistics& s = http.Statistics();
  EXPECT_EQ(s.GetCount, 2);
  EXPECT_EQ(s.RetryCount, 0);
  EXPECT_EQ(s.ErrorCount, 0);
  // The body sizes add up: 6 + 100000 = 100006.
  EXPECT_EQ(s.BytesTotal, 100006);
  // The client's own events: a connection and progress over the body.
  EXPECT_GE(observer.connected, 1);
  EXPECT_EQ(observer.expected, 100000);
  // Progress is announced with the full body length and then reaches it.
  EXPECT_EQ(observer.last_work, 100000);
  EXPECT_EQ(observer.work_begun, observer.work_ended);

  http.ResetStatistics();
  EXPECT_EQ(http.Statistics().GetCount, 0);
  EXPECT_EQ(http.Statistics().BytesTotal, 0);
}

// Before each case the local file is written as "old". A failure must leave it untouched, with no
// partial or temporary file beside it.
TEST_F(FtpByHttpTest, FailedAttemptsAreRetriedAndFailuresWriteNothing) {
  // Only what may pass is tried again: no answer, 408, 5xx.
  struct Case {
    const char* path;
    int retries;
    std::vector<int> statuses;
    std::string last_error;  // empty: success
    std::string reason;
    int retried;
  };
  // Two 503s are retried away within 5 retries. A 404 is never retried. The dropped body with 2
  // retries makes 3 attempts, each with status 0. A 302 fails at once.
  const Case cases[] = {
      {"/flaky", 5, {503, 503, 200}, "", "", 2},
      {"/missing", 5, {404}, "HTTPGet Error 404: Not Found", "404 Not Found", 0},
      {"/missing", 0, {404}, "HTTPGet Error 404: Not Found", "404 Not Found", 0},
      {"/truncated", 2, {0, 0, 0}, "transfer closed", "transfer closed", 3},
      {"/moved", 1, {302}, "HTTPGet Error 302: Moved Temporarily", "302 Moved Temporarily", 0},  // not followed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    flaky_calls = 0;
    // The observer and statistics are reset so each case counts only its own attempts.
    observer = RecordingObserver();
    http.ResetStatistics();
    http.Retries = c.retries;
    const std::string local = dir.Write("local", "old");
    const bool ok = c.last_error.empty();
    if (ok) {
      http.GetFile(c.path, local);
      EXPECT_EQ(test::Slurp(local), "third time");
    } else {
      try {
        http.GetFile(c.path, local);
        ADD_FAILURE() << "no error";
      } catch (const EHttpServerError& e) {
        EXPECT_STREQ(e.what(), "Http: Server Error");
      }
      EXPECT_NE(http.LastError().find(c.last_error), std::string::npos) << http.LastError();
      EXPECT_EQ(test::Slurp(local), "old");
      EXPECT_EQ(ListFiles(dir.path(), "*"), std::vector<std::string>{"local"});
      EXPECT_EQ(http.LastStatus(), c.statuses.back());
      // FailureReason must begin with the expected reason; text after it is allowed.
      EXPECT_EQ(http.FailureReason().rfind(c.reason, 0), 0u) << http.FailureReason();
    }
    EXPECT_EQ(observer.statuses, c.statuses);
    // The events are start, one entry per attempt, and end, even when the fetch fails.
    ASSERT_EQ(observer.events.size(), c.statuses.size() + 2);
    EXPECT_EQ(observer.events.front(), "start");
    EXPECT_EQ(observer.events.back(), "end");
    for (size_t i = 0; i < c.statuses.size(); ++i)
      EXPECT_EQ(observer.events[i + 1].rfind("attempt " + std::to_string(i) + " ", 0), 0u);
    const TransferStatistics& s = http.Statistics();
    EXPECT_EQ(s.GetCount, 1);
    EXPECT_EQ(s.RetryCount, c.retried);
    // AnswerCount counts only attempts that got a status, so attempts that ended with no answer
    // (0) are excluded.
    EXPECT_EQ(s.AnswerCount, std::count_if(c.statuses.begin(), c.statuses.end(), [](int st) { return st != 0; }));
    EXPECT_EQ(s.ErrorCount, ok ? 0 : 1);
    EXPECT_EQ(s.TimeoutCount, 0);
    // Only the successful body, "third time" at 10 bytes, adds to the total; failed fetches add
    // nothing.
    EXPECT_EQ(s.BytesTotal, ok ? 10 : 0);
  }
}

TEST_F(FtpByHttpTest, ReadTimeOutAndRetriesComeFromTheSettings) {
  TIniReg settings(dir / "registry.ini", "Settings");
  // The stored time-out is in seconds, as the reason "timed out after 1 s" shows.
  settings.WriteInteger("HTTPTimeOut", 1);
  settings.WriteInteger("HTTPGetRetries", 1);
  http.ApplySettings(HttpSettings::Read(settings));
  EXPECT_EQ(http.Retries, 1);
  // The time-out bounds the whole fetch: no second attempt after it.
  EXPECT_THROW(http.GetFile("/stall", dir / "never"), EHttpServerError);
  EXPECT_EQ(observer.statuses, (std::vector<int>{0}));
  EXPECT_EQ(http.FailureReason(), "timed out after 1 s");
  EXPECT_FALSE(FileExists(dir / "never"));
}

TEST_F(FtpByHttpTest, CancelledBeforeAFetchMakesNoRequest) {
  // With the flag set beforehand, GetFile reports start and then throws before any request is
  // sent, so no end event follows.
  http.SetCancelled(true);
  EXPECT_THROW(http.GetFile("/big", dir / "big"), EFtpCancelledError);
  EXPECT_EQ(observer.events, std::vector<std::string>{"start"});  // no end for a cancelled fetch
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_FALSE(FileExists(dir / "big"));
  // List checks the same flag and carries the same cancel message.
  try {
    http.List();
  } catch (const EFtpCancelledError& e) {
    EXPECT_STREQ(e.what(), "Http: Operation cancelled");
  }
  // Clearing the flag makes the same client usable again.
  http.SetCancelled(false);
  http.GetFile("/big", dir / "big");
  EXPECT_TRUE(FileExists(dir / "big"));
}

// Cancel comes from another thread, as the download window's button does
// while the run waits on its own thread.
TEST_F(FtpByHttpTest, CancelBreaksOffAWaitingTransfer) {
  // A separate client is used so the other thread touches only this object while GetFile waits on
  // the stalled route.
  TFtpByHttp client(clock);
  std::thread cancel_button([&client] {
    std::this_thread::sleep_for(300ms);
    client.SetCancelled(true);
  });
  client.SetObserver(&observer);
  client.SetServer(server.Url());
  HttpSettings slow;
  // A long time-out and many retries mean that only the cancel can end the call quickly.
  slow.read_timeout_ms = 60000;
  slow.retries = 5;
  client.ApplySettings(slow);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_THROW(client.GetFile("/stall", dir / "never"), EFtpCancelledError);
  // The thread is joined before the checks, so it has finished before the client is destroyed.
  cancel_button.join();
  // The broken-off attempt counts as failed; no further attempt is made.
  EXPECT_EQ(observer.statuses, std::vector<int>{0});
  EXPECT_EQ(observer.events.back().rfind("attempt 0 0 ", 0), 0u);
  // A cancel does not count as an error in the statistics.
  EXPECT_EQ(client.Statistics().ErrorCount, 0);
  EXPECT_FALSE(FileExists(dir / "never"));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);  // not the time-out, not the stall
}

TEST_F(FtpByHttpTest, ListFillsTheListingFromTheDirectoryPage) {
  // The missing trailing slash is added by ChangeDir.
  http.ChangeDir("/grelm/data");
  http.List();
  const THTMLDir& listing = http.Listing();
  ASSERT_EQ(listing.Count(), 2);
  EXPECT_EQ(listing[0].Name, "a.smd");
  // "12K" is read as 12000, a decimal multiple.
  EXPECT_EQ(listing[0].Size, 12000);
  EXPECT_EQ(listing[1].Name, "my%20file.smd");
  // One fetch, its end, and the listing's end.
  EXPECT_EQ(observer.events,
            (std::vector<std::string>{"start", "attempt 0 200 " + server.Url() + "/grelm/data/", "end", "end"}));
}

TEST_F(FtpByHttpTest, ListTriesTheIndexPageFirst) {
  struct Case {
    const char* dir;
    const char* entry;
    std::vector<std::string> requests;
  };
  const Case cases[] = {
      {"/idx/", "from-index.smd", {"GET /idx/grelmdir.html"}},
      {"/noidx/", "from-dir.smd", {"GET /noidx/grelmdir.html", "GET /noidx/"}},
      {"/emptyidx/", "from-dir.smd", {"GET /emptyidx/grelmdir.html", "GET /emptyidx/"}},
  };
  // With no retries, the missing index page costs one request before the directory is fetched.
  http.Retries = 0;
  // The index page is tried first. The directory itself is fetched when the index page fails or
  // lists nothing.
  http.IndexPage = "grelmdir.html";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    http.ChangeDir(c.dir);
    http.List();
    ASSERT_EQ(http.Listing().Count(), 1);
    EXPECT_EQ(http.Listing()[0].Name, c.entry);
    EXPECT_EQ(NewRequests(), c.requests);
  }
  // A directory without any listing: the failure reaches the caller, the
  // listing is left empty.
  http.ChangeDir("/nothing/");
  EXPECT_THROW(http.List(), EHttpServerError);
  EXPECT_EQ(http.Listing().Count(), 0);
}

TEST_F(FtpByHttpTest, CounterSourcesAreRequestedUntilOneFails) {
  http.Retries = 0;
  http.ChangeDir("/cgi/");
  // Listing the page collects its counter image sources.
  http.List();
  EXPECT_EQ(http.Listing().CgiSources.size(), 3u);
  const std::string url = http.Url();
  NewRequests();
  http.FetchCgiSources();
  // Sources are requested in order and stop at the first failure, so the second counter is never
  // asked for. The server logs paths without the query.
  EXPECT_EQ(NewRequests(), (std::vector<std::string>{"GET /cgi-bin/count", "GET /cgi-bin/missing"}));
  // Fetching the sources leaves Url at the listing's directory.
  EXPECT_EQ(http.Url(), url);
}

TEST_F(FtpByHttpTest, ProxySettingsSendRequestsThroughTheProxy) {
  test::LoopbackServer proxy;
  std::mutex mutex;
  std::string target, authorization;
  // The proxy answers every path with the same body and records the request target and the
  // Proxy-Authorization header.
  proxy.server().Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mutex);
    target = req.path;
    authorization = req.get_header_value("Proxy-Authorization");
    res.set_content("via proxy", "text/plain");
  });
  proxy.Start();
  test::TempDir home;
  TIniReg settings(home / "registry.ini", "Settings");
  settings.WriteString("ProxyServer", "127.0.0.1");
  settings.WriteInteger("ProxyPort", proxy.port());
  settings.WriteBool("ProxyAuth", true);
  settings.WriteString("ProxyUser", "user");
  settings.WriteString("ProxyPwd", "pw");
  // A client of its own, gone before the proxy: it holds a connection to it.
  TFtpByHttp client(clock);
  client.SetServer(server.Url());
  client.ApplySettings(HttpSettings::Read(settings));
  client.GetFile("/grelm/data/a.smd", dir / "a.smd");
  EXPECT_EQ(test::Slurp(dir / "a.smd"), "via proxy");
  std::lock_guard<std::mutex> lock(mutex);
  // A request sent through a proxy carries the absolute URL as its target.
  EXPECT_EQ(target, server.Url() + "/grelm/data/a.smd");
  // Basic credentials built from the stored ProxyUser and ProxyPwd.
  EXPECT_EQ(authorization, "Basic dXNlcjpwdw==");
  // The origin server receives nothing; every request went through the proxy.
  EXPECT_TRUE(server.Requests().empty());
}

// A transfer is bounded three ways: in its body, in its whole time and in
// its attempts.
TEST_F(FtpByHttpTest, BodiesTimeAndRetriesAreBounded) {
  HttpSettings settings;
  settings.read_timeout_ms = 1000;
  settings.max_body_bytes = 16 * 1024;  // a whole transfer time of 1 s
  http.ApplySettings(settings);
  http.Retries = 0;
  const std::string local = dir.Write("local", "old");
  // The endless body exceeds the 16 KiB cap. The trickle never exceeds the read time-out per byte,
  // but it overruns the whole-transfer bound.
  for (const char* path : {"/endless", "/trickle"}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(http.GetFile(path, local), EHttpServerError);
    EXPECT_EQ(test::Slurp(local), "old");
  }
  settings.read_timeout_ms = 60000;  // time enough for every attempt
  http.ApplySettings(settings);
  // Requested retries are clamped to kMaxRetries, so a dropped body is attempted exactly
  // kMaxRetries + 1 times.
  http.Retries = 1000000;
  observer = RecordingObserver();
  EXPECT_THROW(http.GetFile("/truncated", local), EHttpServerError);
  EXPECT_EQ(observer.statuses.size(), static_cast<size_t>(kMaxRetries + 1));

  TIniReg stored(dir / "registry.ini", "Settings");
  stored.WriteInteger("HTTPGetRetries", 1000000);
  // A stored retry count is clamped to the same maximum when it is read.
  EXPECT_EQ(HttpSettings::Read(stored).retries, kMaxRetries);
}

TEST_F(FtpByHttpTest, CounterSourcesOnlyOnTheListingsOwnHost) {
  http.Retries = 0;
  http.ChangeDir("/elsewhere/");
  http.List();
  NewRequests();
  http.FetchCgiSources();
  EXPECT_EQ(NewRequests(), (std::vector<std::string>{"GET /cgi-bin/count"}));
}

TEST(HttpSettingsTest, DefaultsAndStoredValues) {
  test::TempDir home;
  TIniReg settings(home / "registry.ini", "Settings");
  // These are the defaults when nothing is stored.
  HttpSettings d = HttpSettings::Read(settings);
  EXPECT_EQ(d.read_timeout_ms, 20000);
  EXPECT_EQ(d.retries, 5);
  EXPECT_EQ(d.proxy_server, "");
  EXPECT_EQ(d.proxy_port, 8080);
  EXPECT_FALSE(d.proxy_auth);
  // A stored zero time-out becomes 1000 ms, and negative retries become 0.
  settings.WriteInteger("HTTPTimeOut", 0);
  settings.WriteInteger("HTTPGetRetries", -3);
  HttpSettings odd = HttpSettings::Read(settings);
  EXPECT_EQ(odd.read_timeout_ms, 1000);  // never "no time-out"
  EXPECT_EQ(odd.retries, 0);
}

TEST(HttpStatusTest, Descriptions) {
  EXPECT_EQ(HttpGetErrorText(404), "HTTPGet Error 404: Not Found");
  // Status 0 stands for an attempt that got no answer.
  EXPECT_EQ(HttpGetErrorText(0), "HTTPGet Error 0: HTTP Timeout");
  EXPECT_EQ(HttpGetErrorText(412), "HTTPGet Error 412: Unless True");
  // A status missing from the table keeps the prefix and gets an empty description.
  EXPECT_EQ(HttpGetErrorText(418), "HTTPGet Error 418: ");
}

}  // namespace
}  // namespace sm
