/*
 * Runs one Work on a std::thread. Progress and the end are posted as queued calls, so they run on
 * the thread this object lives in. Finish joins the thread and then hands any exception to Done
 * exactly once.
 */
#include "app/background_task.h"

#include <utility>

namespace sm {

BackgroundTask::~BackgroundTask() {
  // The queued end, if already posted, is dropped with this object.
  cancelled_ = true;
  // Joining here means the work never outlives the object it reads its flags from.
  if (thread_.joinable()) thread_.join();
}

bool BackgroundTask::Start(Work work, Done done) {
  // Running stays true until Finish has joined the thread, so a new Start is refused until the
  // queued end has run.
  if (Running()) return false;
  cancelled_ = false;
  last_percent_ = -1;
  done_ = std::move(done);
  thread_ = std::thread([this, work = std::move(work)] {
    Control control;
    control.cancelled = [this] { return cancelled_.load(); };
    control.progress = [this](int percent) {
      // exchange stores the new value and returns the old one, so only values above the last one
      // are posted: 10, 10, 5, 20 posts 10 and 20.
      if (percent <= last_percent_.exchange(percent)) return;
      QMetaObject::invokeMethod(this, [this, percent] { emit Progress(percent); }, Qt::QueuedConnection);
    };
    std::exception_ptr failure;
    try {
      work(control);
    } catch (...) {
      // Whatever the work throws is kept and handed to Done rather than ending the thread with an
      // exception.
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(this, [this, failure] { Finish(failure); }, Qt::QueuedConnection);
  });
  return true;
}

void BackgroundTask::Finish(std::exception_ptr failure) {
  if (thread_.joinable()) thread_.join();
  // done_ is cleared before the call, so Done may start a new task without losing its own
  // callback.
  Done done = std::move(done_);
  done_ = nullptr;
  if (done) done(failure);
}

}  // namespace sm
