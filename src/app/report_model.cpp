/*
 * Serves one airspace's report to the grid view. The ReportGrid supplies the header texts, row
 * captions and size, while the airspace supplies each cell's text, colour, model value and
 * tooltip. After the header row come the airspace's views in order, then its batches, so a row
 * number alone tells which kind of row it is and which object it shows. The airspace pointer is
 * held, not owned. The show-model flag and the selected column only change what data() returns, so
 * setting either repaints everything through Refresh.
 */
#include "app/report_model.h"

#include <QColor>
#include <QFont>
#include <cmath>

#include "airspace/airspace.h"
#include "airspace/report.h"
#include "app/airspace_commands.h"
#include "site/site.h"

namespace sm {

void ReportTableModel::SetReport(TAirspace* airspace, ReportGrid grid) {
  beginResetModel();
  airspace_ = airspace;
  grid_ = std::move(grid);
  // A stored selected column that lands on the new grid's filler or beyond is dropped; for
  // example, column 4 on a 5-column grid, where 4 is the filler, becomes -1.
  if (selected_column_ >= grid_.ColumnCount() - 1) selected_column_ = -1;
  endResetModel();
}

void ReportTableModel::SetShowModel(bool show) {
  show_model_ = show;
  Refresh();
}

void ReportTableModel::SetSelectedColumn(int column) {
  selected_column_ = column;
  Refresh();
}

void ReportTableModel::Refresh() {
  // One dataChanged covers the whole table; an empty model emits nothing.
  if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

ReportTableModel::RowKind ReportTableModel::KindOf(int row) const {
  // Row 0, negative rows and every row when no airspace is set count as header.
  if (row <= 0 || !airspace_) return RowKind::Header;
  // Rows 1 to views.size() are views and every later row counts as a batch, even past the last
  // batch. For example, with 3 views, row 4 is batches[0].
  return static_cast<size_t>(row) <= airspace_->views.size() ? RowKind::View : RowKind::Batch;
}

bool ReportTableModel::IsBodyCell(int row, int column) const {
  return airspace_ && row >= 1 && row < rowCount() && column >= 1 && column < columnCount() - 1;
}

TView* ReportTableModel::ViewAt(int row) const {
  if (KindOf(row) != RowKind::View) return nullptr;
  return airspace_->views[static_cast<size_t>(row - 1)].get();
}

TBatch* ReportTableModel::BatchAt(int row) const {
  // KindOf calls any row past the views a batch, so the range is checked again here against both
  // the row count and the batch list.
  if (KindOf(row) != RowKind::Batch || row >= rowCount()) return nullptr;
  size_t i = static_cast<size_t>(row - 1) - airspace_->views.size();
  return i < airspace_->batches.size() ? airspace_->batches[i].get() : nullptr;
}

int ReportTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.RowCount(); }

int ReportTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.ColumnCount();
}

QVariant ReportTableModel::Text(int row, int column) const {
  if (row == 0) return QString::fromStdString(grid_.headers[static_cast<size_t>(column)]);
  if (column == 0) return QString::fromStdString(grid_.row_captions[static_cast<size_t>(row)]);
  if (!IsBodyCell(row, column)) return QString();
  // A mean that cannot be given has no unit.
  if (TView* view = ViewAt(row)) {
    const size_t item = static_cast<size_t>(column - 1);
    // An N/A value is shown bare, without the unit CellText would add.
    if (item < view->value_texts.size() && view->value_texts[item] == "N/A") return QString("N/A");
  }
  return QString::fromStdString(CellText(*airspace_, row, column));
}

QString ReportTableModel::RowTip(int row) const {
  if (!airspace_) return {};
  const AppContext& ctx = airspace_->site().ctx;
  auto span = [&](TDateTime first, TDateTime last) {
    return QString::fromStdString(UserDateText(first, ctx) + " - " + UserDateText(last, ctx));
  };
  if (const TView* view = ViewAt(row)) {
    // Day views run up to, not including, their end; a view cut short by the
    // start of the current batch covers that batch alone.
    const TDateTime last = view->end - 1;
    if (view->kind == 1) return "the current batch, " + span(view->start, last);
    // The day count is rounded, so a span of 6.9999 days still reads as 7.
    const int days = static_cast<int>(std::lround(view->end - view->start));
    QString tip = days == 1 ? QString("the last day") : QString("the last %1 days").arg(days);
    // A view starting on or before the live batch start gets the note that it covers only the
    // current batch.
    if (view->start <= airspace_->live_batch_start) tip += " (since the current batch started)";
    return tip + ", " + span(view->start, last);
  }
  if (const TBatch* batch = BatchAt(row)) return "a stored batch, " + span(batch->start, batch->end);
  return {};
}

QString ReportTableModel::ModelText(int row, int column) const {
  TView* view = ViewAt(row);
  // Model text appears only with the model shown, on a view row that has model texts, and in a
  // body cell.
  if (!show_model_ || !view || !view->has_model_texts || !IsBodyCell(row, column)) return {};
  const size_t item = static_cast<size_t>(column - 1);
  if (item < view->value_texts.size() && view->value_texts[item] == "N/A") return {};
  // Only the second model text is displayed; the first and third feed the colour alone.
  const auto& values = view->model_texts[1];
  return item < values.size() ? QString::fromStdString(values[item]) : QString();
}

QVariant ReportTableModel::Colour(int row, int column) const {
  TView* view = ViewAt(row);
  if (!view || !IsBodyCell(row, column)) return QColor(Qt::black);
  const size_t item = static_cast<size_t>(column - 1);
  auto text = [&](const std::vector<std::string>& texts) { return item < texts.size() ? texts[item] : std::string(); };
  const bool with_model = show_model_ && view->has_model_texts;
  // Without the model, empty strings go in for the three model texts, so only the value text
  // decides the colour.
  CellColour c = ViewCellColour(text(view->value_texts), with_model ? text(view->model_texts[0]) : "",
                                with_model ? text(view->model_texts[1]) : "",
                                with_model ? text(view->model_texts[2]) : "", with_model);
  return QColor(c.r, c.g, c.b);
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row(), column = index.column();
  switch (role) {
    case Qt::DisplayRole: return Text(row, column);
    case Qt::ForegroundRole: return Colour(row, column);
    case Qt::ToolTipRole:
      // IsBodyCell(1, column) checks that this is a body column and that an airspace is set, since
      // row 0 is never a body cell itself.
      if (row == 0 && IsBodyCell(1, column))
        return QString::fromStdString(ColumnHint(*airspace_->report_items[static_cast<size_t>(column - 1)],
                                                 airspace_->site().ctx.startup.report_interval));
      if (row > 0) return RowTip(row);
      return {};
    case Qt::TextAlignmentRole:
      if (IsBodyCell(row, column)) return QVariant::fromValue(Qt::AlignRight | Qt::AlignTop);
      return QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop);
    case Qt::FontRole: {
      QFont font;
      // Fixed cells return no font, so the view's default applies.
      if (!IsBodyCell(row, column)) return {};
      font.setItalic(KindOf(row) == RowKind::Batch);
      font.setBold(column == selected_column_);  // the column the charts and batches follow
      return font;
    }
    case kModelTextRole: return ModelText(row, column);
    case kWidestTextRole:
      if (!IsBodyCell(row, column)) return {};
      {
        const auto& item = *airspace_->report_items[static_cast<size_t>(column - 1)];
        // The unit is included, so the delegate's value column lines up with unit-bearing values.
        return QString::fromStdString(item.widest_text + " " + item.units);
      }
    case kRowKindRole: return static_cast<int>(KindOf(row));
    default: return {};
  }
}

Qt::ItemFlags ReportTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Fixed cells stay enabled but cannot be selected, which keeps selection inside the body.
  if (!IsBodyCell(index.row(), index.column())) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace sm
