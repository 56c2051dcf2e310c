// The report table: daily values of every column, view means, and the grid
// the window draws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "airspace/airspace.h"

namespace sm {

enum class DayMode { View, Batch };

// Evaluates every report column once per day of the loaded range into its
// view day values (and validity) or its batch day values.
void ComputeDays(TAirspace& airspace, DayMode mode);

// Loads the live batch once (at ReportInterval) and gives every view
// without value texts its means. A day on which none of a column's series
// has a record stays out of that column's means; a view with no day left is
// "N/A", and so are water and feed means over days without pigs.
void ComputeViews(TAirspace& airspace);

// What showing the report computes: the views when not computed yet, then
// the stored batches, latest first.
void ComputeReport(TAirspace& airspace);

// The grid's contents: row 0 headers, rows 1-5 views, rows 6 on batches;
// column 0 captions, then one column per report item, then a filler.
struct ReportGrid {
  std::vector<std::string> row_captions;  // [0] empty
  std::vector<std::string> headers;       // [0] and the filler empty
  bool show_batches = false;
  int RowCount() const { return static_cast<int>(row_captions.size()); }
  int ColumnCount() const { return static_cast<int>(headers.size()); }
};

// Fills the grid model; `show_batches` is the window's pressed state, turned
// on when site.ini asks for batch rows and there are batches.
ReportGrid FillGrid(TAirspace& airspace, bool show_batches);

// The text of a body cell: value text and units for a view, the batch's text.
std::string CellText(const TAirspace& airspace, int row, int column);

// Column 0 twice the default width, the others the default, then the widths
// stored in smuser.ini GridCols for columns that exist.
std::vector<int> ColumnWidths(TAirspace& airspace, int column_count, int default_width);

struct CellColour {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const CellColour&) const = default;
};
inline constexpr CellColour kBlack{0, 0, 0};
inline constexpr CellColour kRed{255, 0, 0};
inline constexpr CellColour kAboveModel{153, 221, 0};

// The band a view cell is compared with: the model's low and high texts, or
// model -+10 % where one is not given (written with 2 decimals). None when
// the model value is not a number.
struct ModelBand {
  double low = 0, high = 0;
  std::string low_text, high_text;
};
std::optional<ModelBand> ViewModelBand(const std::string& model_low, const std::string& model_value,
                                       const std::string& model_high);

// Black, red below the model band or RGB(153, 221, 0) above it; the band is
// model +-10 % where low or high is not given.
CellColour ViewCellColour(const std::string& value_text, const std::string& model_low, const std::string& model_value,
                          const std::string& model_high, bool show_model);

// The hint of a column's header: its description and, for a column that
// reads a counter, what stretch a report day counts at this ReportInterval
// (a row holds the records of the interval before its time).
std::string ColumnHint(const TReportDI& item, int report_interval);

// The Save Data lines: header row without quotes, one line per view, then
// one per batch when `with_batches`.
std::vector<std::string> SaveDataLines(TAirspace& airspace, bool with_batches);

}  // namespace sm
