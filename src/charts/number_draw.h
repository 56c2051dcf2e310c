// The number draw: six numbers out of 49 drawn from the logged data of every
// registered site. Nothing is stored; the window (or smtool) watches through
// a DrawObserver.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "charts/draw_balls.h"
#include "core/app_context.h"

namespace sm {

// All the draw knows of whoever shows it.
class DrawObserver {
 public:
  virtual ~DrawObserver() = default;
  // The site being read, shown before its data.
  virtual void ShowSite(const std::string& name) = 0;
  // The site's number of days: the progress maximum, position 0.
  virtual void StartDays(int days) = 0;
  // Once per day of data: the current numbers, then the days read so far.
  virtual void ShowNumbers(const std::string& numbers) = 0;
  virtual void ShowDay(int days_read) = 0;
  // Lets pending window messages run, so that a Stop can arrive.
  virtual void LetMessagesRun() = 0;
  // False once the draw is to stop; asked before every row and site.
  virtual bool Running() const = 0;
};

// The sites to leave out: iis.ini's [Sites] Ignore (comma text) in the
// Main Logging Directory; nothing when the file or key is missing.
std::vector<std::string> DrawIgnoreList(const std::string& main_log_dir);

// Reads one site folder into the balls with a quiet log manager of its own
// (source errors go to the error log only). A folder without site.ini or a
// site without series is skipped. Answers the number of values taken.
int64_t DrawSite(AppContext& ctx, const std::string& folder, const std::string& name, DrawBalls& balls,
                 DrawObserver& observer);

// Reads every registered site in registry order, but those on the ignore
// list, from the Main Logging Directory. Answers the number of values taken.
int64_t RunNumberDraw(AppContext& ctx, DrawBalls& balls, DrawObserver& observer);

}  // namespace sm
