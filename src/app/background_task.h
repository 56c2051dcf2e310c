// One piece of long work run on a thread of its own, so the window goes on
// painting and answering while it runs. What the work reports and its end
// come back to the window's thread through queued calls; Cancel sets a flag
// the work asks between its steps. Destroying the task cancels it and waits.
#pragma once

#include <QObject>
#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace sm {

class BackgroundTask : public QObject {
  Q_OBJECT
 public:
  // What the work is handed: whether it was cancelled, and where its
  // progress (percent) goes. Both may be used from the work's thread.
  struct Control {
    std::function<bool()> cancelled;
    std::function<void(int percent)> progress;
  };
  using Work = std::function<void(const Control&)>;
  // Runs on the window's thread once the work has ended; `failure` holds what
  // it threw (nothing when it finished).
  using Done = std::function<void(std::exception_ptr failure)>;

  explicit BackgroundTask(QObject* parent = nullptr) : QObject(parent) {}
  ~BackgroundTask() override;

  // False, and nothing started, while an earlier work still runs.
  bool Start(Work work, Done done);
  void Cancel() { cancelled_ = true; }
  bool Running() const { return thread_.joinable(); }
  bool CancelRequested() const { return cancelled_; }

 signals:
  // On the window's thread; only rising values.
  void Progress(int percent);

 private:
  void Finish(std::exception_ptr failure);

  std::thread thread_;
  std::atomic<bool> cancelled_{false};
  std::atomic<int> last_percent_{-1};
  Done done_;
};

}  // namespace sm
