// A farm's server and a user's machine in one test: a generated site
// published under a root folder that a real HTTP server on 127.0.0.1
// serves, and a private home whose Main Logging Directory downloads it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_context.h"
#include "download/download_run.h"
#include "download/download_view.h"
#include "download/server_publish.h"
#include "loopback_server.h"
#include "support/fake_ui_host.h"
#include "support/temp_dir.h"

namespace sm::test {

// What the window would have shown.
struct RecordingView : DownloadView {
  std::vector<std::string> shown;  // "message: ...", "status: ..." and "http: ..."
  std::function<void(int64_t)> on_transferred;
  void ShowMessage(const std::string& text) override { shown.push_back("message: " + text); }
  void ShowStatus(const std::string& text) override { shown.push_back("status: " + text); }
  void ShowHttpStatus(const std::string& text) override {
    if (!text.empty()) shown.push_back("http: " + text);
  }
  void ShowTransferred(int64_t bytes) override {
    if (on_transferred) on_transferred(bytes);
  }
};

struct RunResult {
  std::string error;  // what ended the run; empty when it ended well
  std::vector<std::string> log;  // the download log's lines without their times
  std::vector<std::string> shown;
  std::vector<std::string> problems;  // the sites not brought up to date, with why
  int Count(const std::string& line) const;
  // The "Failed : name (reason)" line of a file: its reason; "-" for none.
  std::string FailedReason(const std::string& name) const;
};

class DownloadFixture : public ::testing::Test {
 protected:
  static constexpr const char* kSite = "Demo1";

  DownloadFixture();

  // Generates the farm's site of `days` days and publishes it.
  void MakeFarm(int days = 4);
  // Publishes the farm's site again (after a change), with these options.
  void Publish();
  PublishOptions FarmPublishOptions() const;
  // The user's Main Logging Directory with the site registered, empty.
  std::string MainDir() const { return home / "main"; }
  std::string SiteDir() const { return MainDir() + "/" + kSite; }
  std::string FarmSite() const { return farm / "src/Demo1"; }
  // The published server path of a plain data-folder file name.
  std::string DataPath(const std::string& plain) const;
  std::string RootPath(const std::string& server_path) const { return farm / "root" + server_path; }

  // One download run in a fresh program state, of the site ticked for
  // download. `before_run` may change the run (Cancel, settings).
  RunResult Download(const std::function<void(TDownloadRun&, RecordingView&)>& before_run = {});

  // Names (folder/name, lower-case) of the farm's files a download brings,
  // and whether each local one is byte for byte the same.
  std::vector<std::string> FarmFiles() const;
  std::vector<std::string> Differences() const;
  double LastSMDDownload() const;

  TempDir home, farm;
  LoopbackServer server;
  FakeUiHost ui;
  std::string demo_end_text;
};

std::string LocalFile(const std::string& folder, const std::string& name);

}  // namespace sm::test
