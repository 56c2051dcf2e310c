/*
 * Builds the "Database" preferences page from a connection field, a note, a Test button with a
 * result label, and a sync check box. Show loads the stored values, and Check validates the
 * trimmed text. TestClick runs TestFleetConnection on test_, a BackgroundTask the page owns, and
 * writes the outcome to the label when the task finishes.
 */
#include "app/database_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "app/background_task.h"
#include "fleet/fleet_sync.h"

namespace sm {

DatabasePage::DatabasePage(QWidget* parent) : QWidget(parent), test_(std::make_unique<BackgroundTask>()) {
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  edDatabaseURL = new QLineEdit(this);
  edDatabaseURL->setPlaceholderText("host=server dbname=fleet user=adviser");
  form->addRow("Connection", edDatabaseURL);
  layout->addLayout(form);
  auto* note = new QLabel(
      "A PostgreSQL connection string or URI; empty uses the PG* environment. The password goes into "
      "~/.pgpass, never here.",
      this);
  note->setWordWrap(true);
  layout->addWidget(note);
  buttTest = new QPushButton("Test", this);
  lblTestResult = new QLabel(this);
  lblTestResult->setWordWrap(true);
  lblTestResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* test_row = new QHBoxLayout;
  test_row->addWidget(buttTest);
  test_row->addWidget(lblTestResult, 1);
  layout->addLayout(test_row);
  cbSyncAfterDownload = new QCheckBox("send after each download run", this);
  layout->addWidget(cbSyncAfterDownload);
  layout->addStretch();
  connect(buttTest, &QPushButton::clicked, this, [this] { TestClick(); });
}

DatabasePage::~DatabasePage() = default;

void DatabasePage::Show(const std::string& url, bool sync_after_download) {
  edDatabaseURL->setText(QString::fromStdString(url));
  cbSyncAfterDownload->setChecked(sync_after_download);
  // Clears any result from an earlier test, which might have been of another string.
  lblTestResult->clear();
}

// Trims like TestClick does, so the string checked is the string tested.
void DatabasePage::Check() const { CheckDatabaseUrlSetting(edDatabaseURL->text().trimmed().toStdString()); }

void DatabasePage::TestClick() {
  // Shared by both lambdas: the worker writes the answer and the completion reads it.
  auto answer = std::make_shared<std::string>();
  // Copied into the worker, so later edits to the field do not reach a test already running.
  const std::string conninfo = edDatabaseURL->text().trimmed().toStdString();
  lblTestResult->setText("Connecting...");
  // Disabled until the completion runs, so only one test runs at a time.
  buttTest->setEnabled(false);
  // Connecting can take the server's whole time-out: never on the window's thread.
  test_->Start([conninfo, answer](const BackgroundTask::Control&) { *answer = TestFleetConnection(conninfo); },
               [this, answer](std::exception_ptr failure) {
                 buttTest->setEnabled(true);
                 if (!failure) {
                   lblTestResult->setText(QString::fromStdString("OK: " + *answer));
                   return;
                 }
                 try {
                   // Rethrown only to read the message of the exception the worker threw.
                   std::rethrow_exception(failure);
                 } catch (const std::exception& e) {
                   lblTestResult->setText(QString::fromStdString(std::string("Failed: ") + e.what()));
                 }
               });
}

}  // namespace sm
