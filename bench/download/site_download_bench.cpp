// A two-year site (730 days of data files) downloaded from a loopback
// server into a fresh Main Logging Directory by the download run, against
// curl fetching the same files one by one over one connection. Each runs in
// a child process of its own, so its peak memory is its own. Prints the
// medians, the pairs' ratios, the peak memory and the machine's load.
//   site_download_bench [ROUNDS]   (alternating pairs, default 5)
#include <httplib.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/app_context.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/ini_reg.h"
#include "core/startup.h"
#include "demo/demo_site.h"
#include "download/download_log.h"
#include "download/crypt.h"
#include "download/download_run.h"
#include "download/http_client.h"
#include "download/name_scrambler.h"
#include "download/secure.h"
#include "download/publisher_keys.h"
#include "download/server_publish.h"
#include "site/site_list.h"
#include "bench_sites.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr const char* kSite = "Demo1";

struct ChildResult {
  double seconds = 0;
  long peak_kb = 0;
  int status = -1;
};

ChildResult RunChild(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
    throw std::runtime_error("cannot start " + argv[0]);
  ChildResult r;
  rusage usage{};
  ::wait4(pid, &r.status, 0, &usage);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.peak_kb = usage.ru_maxrss;
  return r;
}

// The child: one download run of the site into `home`'s Main Logging
// Directory, whose registry names the server.
int DownloadChild(const std::string& home) {
  sm::bench::NullUi ui;
  sm::SystemClock clock;
  sm::Environment env;
  env.registry_path = home + "/registry.ini";
  env.data_home = home + "/share";
  env.desktop_folder = home + "/Desktop";
  env.temp_folder = home;
  env.program_folder = home + "/";
  sm::AppContext ctx(ui, clock, env);
  sm::StartProgramState(ctx, sm::FixedFormats(), sm::ProgramRole::Tool);
  std::vector<sm::ListedSite> listed = sm::ListSites(ctx);
  std::vector<sm::TRegSite*> sites;
  for (auto& l : listed) sites.push_back(l.site.get());
  auto http = sm::CreateHttpClient(ctx);
  sm::TSecure secure(ctx, false);
  sm::DownloadLog log(ctx);
  sm::DownloadView* view = nullptr;
  struct Quiet : sm::DownloadView {
    void ShowMessage(const std::string&) override {}
    void ShowStatus(const std::string&) override {}
  } quiet;
  view = &quiet;
  sm::TDownloadRun run(ctx, *http, log, *view, sites, secure, nullptr);
  run.Run();
  return 0;
}

void Prepare(const std::string& home, const std::string& host) {
  fs::remove_all(home);
  fs::create_directories(home + "/main/" + kSite);
  sm::TIniReg settings(home + "/registry.ini", "Settings");
  settings.WriteString("MainLogDir", home + "/main");
  settings.WriteString("DownloadHosts", host);
  settings.WriteBool("ShowDLWarning", false);
  settings.WriteBool("Smr", false);
  sm::TIniReg site(home + "/registry.ini", std::string("Sites\\") + kSite);
  site.WriteString("Path", home + "/main/");
  site.WriteBool("Download", true);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--child") return DownloadChild(argv[2]);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const fs::path work = fs::temp_directory_path() / "sm-bench-download";
  const std::string farm = (work / "farm").string(), root = (work / "root").string();
  if (!sm::FileExists(farm + "/Demo1/site.ini")) {
    sm::demo::DemoOptions o;
    o.main_dir = farm;
    o.days = 730;
    o.end_day = static_cast<int64_t>(sm::EncodeDate(2026, 6, 30));
    sm::demo::GenerateDemoSite(o);
  }
  httplib::Server server;
  server.set_tcp_nodelay(true);
  const int port = server.bind_to_any_port("127.0.0.1");
  const std::string host = "127.0.0.1:" + std::to_string(port);
  fs::remove_all(root);
  // A farm's server has its news page; a missing one would cost the run its
  // retries.
  sm::WriteFileAtomically((work / "smnews.htm").string(), "<html><body>News</body></html>");
  sm::PublishOptions options{root, host, sm::kDefaultUserName, sm::kDefaultPassword, farm + "/smt.dat",
                             (work / "smnews.htm").string()};
  sm::PublishSites({farm + "/Demo1"}, options);
  server.set_mount_point("/", root);
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // curl's list: every data file of the site, one after another.
  const std::vector<std::string> data = sm::ListFiles(farm + "/Demo1", "*.smd");
  const std::string curl_dir = (work / "curl").string();
  std::string config;
  for (const std::string& name : data)
    config += "url = \"http://" + host + "/" + sm::ScrambleName(kSite) + "/" + sm::ScrambleName("data") + "/" +
              sm::ScrambleName(name) + "\"\noutput = \"" + curl_dir + "/" + name + "\"\n";
  sm::WriteFileAtomically((work / "curl.cfg").string(), config);

  // Alternating pairs (the order swaps each round), so a load that comes
  // and goes weighs on both sides alike; medians, not the best.
  std::vector<double> ours, curl, again, ratios;
  long our_peak = 0, curl_peak = 0;
  const auto run_ours = [&] {
    const std::string home = (work / "home").string();
    Prepare(home, host);
    ChildResult r = RunChild({argv[0], "--child", home});
    if (r.status != 0) throw std::runtime_error("the download run failed");
    const size_t fetched = sm::ListFiles(home + "/main/Demo1", "*.smd").size();
    if (fetched != data.size()) throw std::runtime_error("the download run fetched " + std::to_string(fetched));
    ours.push_back(r.seconds);
    our_peak = std::max(our_peak, r.peak_kb);
    // A second run finds nothing new: the run's fixed cost.
    again.push_back(RunChild({argv[0], "--child", home}).seconds);
  };
  const auto run_curl = [&] {
    fs::remove_all(curl_dir);
    fs::create_directories(curl_dir);
    ChildResult c = RunChild({"curl", "-s", "--noproxy", "*", "-K", (work / "curl.cfg").string()});
    if (c.status != 0) throw std::runtime_error("curl failed");
    curl.push_back(c.seconds);
    curl_peak = std::max(curl_peak, c.peak_kb);
  };
  for (int i = 0; i < rounds; ++i) {
    if (i % 2 == 0) {
      run_ours();
      run_curl();
    } else {
      run_curl();
      run_ours();
    }
    ratios.push_back(ours.back() / curl.back());
  }
  double load[1] = {0};
  ::getloadavg(load, 1);
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  server.stop();
  thread.join();
  // What deciphering alone costs: curl does none, the run must.
  const std::string data_dir = root + "/" + sm::ScrambleName(kSite) + "/" + sm::ScrambleName("data") + "/";
  std::vector<std::string> enciphered;
  for (const std::string& name : data) enciphered.push_back(sm::ReadFileBytes(data_dir + sm::ScrambleName(name)));
  const auto decipher_start = std::chrono::steady_clock::now();
  bool drawn = false;
  const sm::TCrypt crypt(sm::PublisherKeys(sm::DefaultKeysFile(root)).KeyFor(kSite, drawn));
  size_t plain_bytes = 0;
  for (const std::string& e : enciphered) plain_bytes += crypt.DecryptChecked(e).size();
  const double decipher =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - decipher_start).count();
  std::printf("data files: %zu (plus site, additional and template files for the run)\n", data.size());
  std::printf("download run: %.3f s (median of %d), peak memory %.1f MB\n", median(ours), rounds, our_peak / 1024.0);
  std::printf("second run, nothing new: %.3f s\n", median(again));
  std::printf("deciphering the data files alone: %.3f s (%.1f MB)\n", decipher, plain_bytes / 1e6);
  std::printf("curl, data files only: %.3f s (median), peak memory %.1f MB\n", median(curl), curl_peak / 1024.0);
  std::printf("ratio run/curl: median %.2f of %d alternating pairs (%.2f to %.2f)\n", median(ratios), rounds,
              *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
  std::printf("load average when it ended: %.2f\n", load[0]);
  return 0;
}
