/*
 * Builds the first-start page: a column of at most 520 pixels, centred both ways, holding a large
 * bold heading, an intro text and three action buttons, each with a grey wrapped hint under it.
 * Each button's click calls the matching callback from Actions.
 */
#include "app/welcome_page.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sm {
namespace {

// Adds the button, then its hint, then 14 pixels of space to `layout`, so successive calls stack
// the actions top to bottom. Returns the button so the caller can keep and connect it.
QPushButton* ActionButton(const char* caption, const char* hint, QWidget* parent, QVBoxLayout* layout) {
  auto* button = new QPushButton(caption, parent);
  button->setMinimumHeight(36);
  auto* label = new QLabel(hint, parent);
  label->setWordWrap(true);
  label->setStyleSheet("color: #555");
  layout->addWidget(button);
  layout->addWidget(label);
  layout->addSpacing(14);
  return button;
}

}  // namespace

WelcomePage::WelcomePage(Actions actions, QWidget* parent) : QWidget(parent) {
  setObjectName("WelcomePage");
  auto* outer = new QHBoxLayout(this);
  auto* column = new QWidget(this);
  column->setMaximumWidth(520);
  // The stretches on both sides centre the column horizontally, and those at the top and bottom of
  // the column's layout centre it vertically.
  outer->addStretch();
  outer->addWidget(column);
  outer->addStretch();

  auto* layout = new QVBoxLayout(column);
  layout->addStretch();
  auto* heading = new QLabel("Welcome to Stallminder", column);
  QFont big = heading->font();
  // The heading is eight points larger than the label's default size, whatever that is.
  big.setPointSize(big.pointSize() + 8);
  big.setBold(true);
  heading->setFont(big);
  layout->addWidget(heading);
  auto* intro = new QLabel(
      "No site with data is registered yet. A site is a farm: each house or room is an airspace with a report "
      "of daily figures and charts of what its controllers logged. Start with one of these:",
      column);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  layout->addSpacing(18);

  demo_ = ActionButton("Open the demonstration farm",
                       "A pig farm with two grower houses and a nursery, 120 days up to yesterday, made now.", column,
                       layout);
  import_ = ActionButton("Import a CSV file...",
                         "Your own logger's or weather station's file becomes a site with a report and charts.",
                         column, layout);
  download_ = ActionButton("Download data...",
                           "Bring your farms' data from your download server (its address is asked for first).",
                           column, layout);
  layout->addStretch();

  // Each lambda holds its own copy of the callback, so it does not depend on `actions` after the
  // constructor returns.
  connect(demo_, &QPushButton::clicked, this, [a = actions.open_demo] { a(); });
  connect(import_, &QPushButton::clicked, this, [a = actions.import_csv] { a(); });
  connect(download_, &QPushButton::clicked, this, [a = actions.download] { a(); });
}

}  // namespace sm
