// The report's rows: views over the live data and stored batches.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"

namespace sm {

class TAirspace;

class TView {
 public:
  std::string caption;  // "1", "7", "14", "30" or "Current " + batch type
  int kind = 0;         // 0 day view, 1 current-batch view
  TDateTime start = 0, end = 0;
  std::vector<std::string> value_texts;               // one per report item
  std::array<std::vector<std::string>, 3> model_texts;  // low, value, high per item
  bool has_model_texts = false;
};

class TBatch {
 public:
  TDateTime start = 0, end = 0;  // first and last day, midnight
  std::vector<std::string> texts;  // [0] start date; [i] mean of item i-1 with units
  std::string file;
};

// The day views (1, 7, 14, 30 days back from the live end, none reaching
// before the live batch start) and, when the data reaches back to it, the
// current-batch view.
void BuildViews(TAirspace& airspace);

// The start day in the name of a batch file of the airspace of that code:
// exactly the code, a day number and ".bch", as BatchFilePath names it;
// nothing for any other name (House 1 leaves "H1045311.bch" of House 10
// alone, and no code matches only bare day numbers).
std::optional<long long> BatchFileDay(std::string_view code, std::string_view file_name);

// The airspace's batch files ("<code><day>.bch" in the batches folder, the
// day being the batch's first, so a longer code sharing the prefix cannot
// claim them), each
// re-averaged per report column. Files that cannot be read are reported and
// left out.
std::vector<std::unique_ptr<TBatch>> LoadBatches(TAirspace& airspace);

// The number of whole days a view or batch spans, for the stored view.
int SpanDays(TDateTime start, TDateTime end);

}  // namespace sm
