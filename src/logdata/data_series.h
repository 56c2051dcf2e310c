// One logged series used by an airspace's expressions: the range load
// fills its values and status bytes, one per row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sm {

// A record that lies before the first row of a load, placed in rows: row r
// of the load stands for the stretch (r - 1, r], so this lies at -1 or before.
struct RecordBeforeLoad {
  double position = -1;
  float value = 0;
};

struct TDataSeries {
  std::string name;   // a catalogued series name
  bool prepared = false;
  std::vector<float> values{};
  std::vector<uint8_t> status{};  // 1 = a value was logged for the row

  // Read as a counter: its increments need where each record lies and the
  // reading before the load, so that they do not depend on where a load
  // starts. The load then fills the two fields below.
  bool counter = false;
  // Per row with a record: how far before the row's time that record lies,
  // as a fraction of the interval ([0, 1)); empty for other series.
  std::vector<float> record_lags{};
  std::optional<RecordBeforeLoad> record_before{};
};

}  // namespace sm
