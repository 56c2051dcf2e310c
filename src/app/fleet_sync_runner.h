// The sync that follows a download run when "send after each download run"
// is set: the sites that brought data go to the fleet database off the
// window's thread; a failure is shown and logged, and never touches a
// local file.
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "app/background_task.h"
#include "core/app_context.h"

namespace sm {

class FleetSyncRunner : public QObject {
  Q_OBJECT
 public:
  using Status = std::function<void(const std::string&)>;
  FleetSyncRunner(AppContext& ctx, Status status, QObject* parent);

  // Starts when the setting asks for it and there are sites; false when
  // nothing was started (also while an earlier sync still runs: the next
  // download run's sync takes up what it leaves).
  bool SyncAfterDownload(const std::vector<std::string>& sites);
  bool Running() const { return task_.Running(); }

 signals:
  void Finished();

 private:
  AppContext& ctx_;
  Status status_;
  BackgroundTask task_;
};

}  // namespace sm
