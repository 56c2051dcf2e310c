/*
 * Sends the sites that received data to the fleet database on a background task once a download
 * run ends, if the SyncAfterDownload setting is on. PrepareFleetSync builds the request on the
 * calling thread, SyncFleet runs it in a worker context of its own, and per-site failures are
 * gathered in a shared list. The completion handler turns that list into a status line and an
 * error report, then emits Finished whether or not the sync succeeded.
 */
#include "app/fleet_sync_runner.h"

#include <memory>

#include "fleet/fleet_sync.h"
#include "overview/worker_context.h"

namespace sm {

FleetSyncRunner::FleetSyncRunner(AppContext& ctx, Status status, QObject* parent)
    : QObject(parent), ctx_(ctx), status_(std::move(status)) {}

bool FleetSyncRunner::SyncAfterDownload(const std::vector<std::string>& sites) {
  // Nothing starts with no sites, while an earlier sync runs, or when the setting is off or
  // missing.
  if (sites.empty() || task_.Running() || !ctx_.Section("Settings").ReadBool("SyncAfterDownload", false)) return false;
  FleetSyncRequest request;
  try {
    request = PrepareFleetSync(ctx_, std::nullopt, sites);
  } catch (const std::exception& e) {
    ReportError(ctx_, std::string("Sending to the database failed: ") + e.what(), 200);
    return false;
  }
  // The sites are opened on the task's thread, in a context of its own.
  auto worker = std::make_shared<WorkerContext>(ctx_);
  // Shared by both lambdas: the work appends one "site: reason" line for each failed site, and the
  // completion handler reads the list.
  auto failures = std::make_shared<std::vector<std::string>>();
  status_("Sending to the database...");
  return task_.Start(
      [worker, failures, request](const BackgroundTask::Control& control) {
        SyncFleet(worker->ctx(), request, control.cancelled, [&](const SiteSyncOutcome& o) {
          if (!o.failure.empty()) failures->push_back(o.site + ": " + o.failure);
        });
      },
      [this, failures, count = request.sites.size()](std::exception_ptr failure) {
        if (failure) {
          try {
            std::rethrow_exception(failure);
          } catch (const std::exception& e) {
            // A failure that ends the whole sync joins the per-site failures, so both are reported
            // together.
            failures->push_back(e.what());
          }
        }
        if (failures->empty()) {
          // One site gives "Database: 1 site in step"; three give "Database: 3 sites in step".
          status_("Database: " + std::to_string(count) + (count == 1 ? " site" : " sites") + " in step");
        } else {
          std::string text = "Sending to the database failed:";
          for (const std::string& f : *failures) text += "\n" + f;
          status_("Database: sending failed");
          ReportError(ctx_, text, 200);
        }
        emit Finished();
      });
}

}  // namespace sm
