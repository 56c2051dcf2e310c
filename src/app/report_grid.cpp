/*
 * Draws and drives the report grid. ReportCellDelegate paints every cell from the roles
 * ReportTableModel supplies. ReportGridView owns both the model and the delegate, and sets up
 * whole-row single selection with no headers and no editing. It turns current-cell changes, Enter,
 * double clicks and right clicks into its own signals. Column sizing reads the same display,
 * model-text and widest-text roles the delegate draws with, and it measures in a bold font so that
 * bold text still fits.
 */
#include "app/report_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace sm {

void ReportCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto* model = static_cast<const ReportTableModel*>(index.model());
  const QRect r = option.rect;
  painter->save();
  if (!model->IsBodyCell(index.row(), index.column())) {
    // Header row, caption column and filler: fixed cells.
    const bool filler = index.column() == model->columnCount() - 1 && index.row() > 0;
    // Below the header row the filler column is filled with the base colour, so it reads as empty
    // space rather than as a fixed cell.
    painter->fillRect(r, filler ? option.palette.base() : option.palette.button());
    painter->setPen(option.palette.mid().color());
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    painter->setPen(option.palette.buttonText().color());
    painter->drawText(r.adjusted(2, 2, -1, -1), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
    painter->restore();
    return;
  }
  // Selection is by whole rows, so every body cell of the chosen row is drawn highlighted and
  // bold.
  const bool selected = option.state & QStyle::State_Selected;
  QFont font = option.font;
  // The model's FontRole adds italic for batch rows and bold for the model's selected column; when
  // no font is given, the view's own font stays.
  if (QVariant f = index.data(Qt::FontRole); f.isValid()) font = f.value<QFont>();
  if (selected) font.setBold(true);
  painter->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
  painter->setPen(option.palette.midlight().color());
  painter->drawLine(r.bottomLeft(), r.bottomRight());
  painter->drawLine(r.topRight(), r.bottomRight());
  painter->setFont(font);
  // Highlighted cells draw white; otherwise the model's foreground colour is used, which is black
  // outside view rows.
  painter->setPen(selected ? QColor(Qt::white) : index.data(Qt::ForegroundRole).value<QColor>());
  // Numbers stand right-aligned; with a model value beside it, the value
  // ends where the column's widest value does, so that both line up.
  const QString model_text = index.data(ReportTableModel::kModelTextRole).toString();
  // w is the pixel width of the column's widest value with its unit, plus 2. For example, a widest
  // text 40 px wide gives w = 42, so the value ends at r.left() + 44 and the model text starts at
  // r.left() + 50.
  const int w = 2 + QFontMetrics(font).horizontalAdvance(index.data(ReportTableModel::kWidestTextRole).toString());
  // Without a model value, the number is right-aligned 4 px inside the cell's right edge.
  const int value_right = model_text.isEmpty() ? r.right() - 4 : r.left() + 2 + w;
  painter->drawText(QRect(QPoint(r.left() + 2, r.top() + 2), QPoint(value_right, r.bottom())),
                    Qt::AlignRight | Qt::AlignTop, index.data().toString());

  if (!model_text.isEmpty()) {
    QFont italic = font;
    italic.setItalic(true);
    // The font is made one point smaller only when its point size is above 1; fonts sized in
    // pixels report -1 and keep their size.
    if (italic.pointSizeF() > 1) italic.setPointSizeF(italic.pointSizeF() - 1);
    painter->setFont(italic);
    painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::blue));
    painter->drawText(r.adjusted(2 + w + 6, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop, model_text);
  }
  painter->restore();
}

// The model and delegate are members, so they live exactly as long as the view that points at
// them.
ReportGridView::ReportGridView(QWidget* parent) : QTableView(parent), delegate_(this) {
  setObjectName("Grid");
  setModel(&model_);
  setItemDelegate(&delegate_);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setShowGrid(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // A row is one view or batch: it is chosen whole. Tab leaves the grid.
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setTabKeyNavigation(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setMouseTracking(true);
  verticalHeader()->setDefaultSectionSize(DefaultRowHeight());
  horizontalHeader()->setDefaultSectionSize(DefaultColumnWidth());
  // Only moves onto body cells are reported; landing on a header, caption or filler cell emits
  // nothing.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (current.isValid() && model_.IsBodyCell(current.row(), current.column()))
      emit CellSelected(current.row(), current.column());
  });
}

// The font's line height plus 8 px, so rows follow the widget font.
int ReportGridView::DefaultRowHeight() const { return fontMetrics().height() + 8; }

int ReportGridView::SelectedRow() const {
  QModelIndex current = currentIndex();
  // Row 0 is the header row, so callers test for > 0 to mean a view or batch row.
  return current.isValid() ? current.row() : -1;
}

std::vector<int> ReportGridView::ColumnWidthList() const {
  std::vector<int> widths;
  // One width per model column, row captions and filler included, so ApplyColumnWidths can restore
  // them by position.
  for (int c = 0; c < model_.columnCount(); ++c) widths.push_back(columnWidth(c));
  return widths;
}

void ReportGridView::ApplyColumnWidths(const std::vector<int>& widths) {
  // Stored widths beyond the model's columns are ignored, and columns past the list keep their
  // width; for example, 5 widths on a 4-column grid set columns 0 to 3 only.
  for (size_t c = 0; c < widths.size() && static_cast<int>(c) < model_.columnCount(); ++c)
    setColumnWidth(static_cast<int>(c), widths[c]);
}

void ReportGridView::FitColumnsToText() {
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  // Skips only the last (filler) column; the caption column and multi-line header texts are
  // measured too, line by line, plus 10 px.
  for (int c = 0; c < model_.columnCount() - 1; ++c) {
    int needed = 0;
    for (int r = 0; r < model_.rowCount(); ++r)
      for (const QString& line : model_.data(model_.index(r, c), Qt::DisplayRole).toString().split('\n'))
        needed = std::max(needed, metrics.horizontalAdvance(line) + 10);
    // Columns are only widened here, never narrowed.
    if (needed > columnWidth(c)) setColumnWidth(c, needed);
  }
}

void ReportGridView::WidenForModelValues() {
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  // Only body columns (1 to count - 2) and body rows are measured, since only they can carry model
  // values.
  for (int c = 1; c < model_.columnCount() - 1; ++c) {
    int needed = 0;
    for (int r = 1; r < model_.rowCount(); ++r) {
      const QString model_text = model_.data(model_.index(r, c), ReportTableModel::kModelTextRole).toString();
      if (model_text.isEmpty()) continue;
      const QString widest = model_.data(model_.index(r, c), ReportTableModel::kWidestTextRole).toString();
      // Mirrors paint's layout: a 2 px inset, w (2 + widest), a 6 px gap, the model text and a 4
      // px margin. For example, widest 40 and model 30 give 84 px.
      needed = std::max(needed, 2 + 2 + metrics.horizontalAdvance(widest) + 6 + metrics.horizontalAdvance(model_text) + 4);
    }
    if (needed > columnWidth(c)) setColumnWidth(c, needed);
  }
}

void ReportGridView::SelectCell(int row, int column) {
  if (!model_.IsBodyCell(row, column)) return;  // the filler and fixed cells cannot be selected
  // Rows is added so the whole row highlights as with a click, and the currentChanged handler then
  // emits CellSelected.
  selectionModel()->setCurrentIndex(model_.index(row, column),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ReportGridView::keyPressEvent(QKeyEvent* event) {
  // Enter opens the row's chart, as a double click does.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && SelectedRow() > 0) {
    emit RowDoubleClicked(SelectedRow());
    return;
  }
  QTableView::keyPressEvent(event);
}

void ReportGridView::mousePressEvent(QMouseEvent* event) {
  // Right clicks never change the selection; the popup is offered only over the row already
  // selected, and the base handler is skipped.
  if (event->button() == Qt::RightButton) {
    QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && at.row() == SelectedRow()) emit PopupRequested(event->globalPosition().toPoint());
    return;
  }
  QTableView::mousePressEvent(event);
}

void ReportGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The base handler runs first; double clicks on the header row, or with nothing selected, emit
  // nothing.
  QTableView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton && SelectedRow() > 0) emit RowDoubleClicked(SelectedRow());
}

}  // namespace sm
