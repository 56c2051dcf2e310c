/*
 * Builds the Preferences dialog's five tab pages once in the constructor; each page builder
 * creates its controls into the public member pointers. Load fills the controls from
 * LoadPreferences and clears the log-time flag. Values reads the controls back into a Preferences,
 * and Save hands that and the flag to SavePreferences. accept closes the dialog only after the
 * offset parses, the database page's Check passes and Save succeeds. UpdateEnabling ties which
 * controls are enabled to the checkboxes and to the names given by SetConnections, which Load
 * reads, so SetConnections must come before Load.
 */
#include "app/prefs_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/database_page.h"
#include "app/folder_tree.h"
#include "core/files.h"
#include "core/text.h"

namespace sm {
namespace {

// Q and S convert between std::string and QString through Qt's UTF-8 conversions.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// A number stepped only with its arrows.
QSpinBox* ArrowNumber(int low, int high, int step, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(low, high);
  spin->setSingleStep(step);
  // The spin box's editor is its QLineEdit child; read-only refuses typed text, while stepping
  // still moves the value within low..high.
  spin->findChild<QLineEdit*>()->setReadOnly(true);
  return spin;
}

}  // namespace

TPrefsDlg::TPrefsDlg(AppContext& ctx, HelpCallback help, QWidget* parent)
    : QDialog(parent), ctx_(ctx), help_(std::move(help)) {
  setObjectName("PrefsDlg");
  setWindowTitle("Preferences");
  auto* layout = new QVBoxLayout(this);
  // The page order fixes the indices used elsewhere: the help button maps 0 and 1, accept jumps to
  // 1 for the offset, and Load returns to 0.
  pages = new QTabWidget(this);
  pages->addTab(GeneralPage(), "General");
  pages->addTab(ChartsPage(), "Charts");
  pages->addTab(DownloadPage(), "Download");
  // The Database page is kept as a member because Values reads its URL field and sync checkbox,
  // and accept calls its Check.
  database = new DatabasePage(this);
  pages->addTab(database, "Database");
  pages->addTab(MiscPage(), "Misc");
  layout->addWidget(pages);

  auto* buttons = new QDialogButtonBox(this);
  // As the default button, OK is what Enter presses, so Enter also runs accept's checks.
  buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
  QPushButton* help_button = buttons->addButton("&Help", QDialogButtonBox::HelpRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(help_button, &QPushButton::clicked, this, [this] {
    // The page's own topic: General 17, Charts 18, else the dialog's.
    const int page = pages->currentIndex();
    help_(page == 0 ? 17 : page == 1 ? 18 : 11);
  });
  layout->addWidget(buttons);
  resize(560, 460);
}

QWidget* TPrefsDlg::GeneralPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("Main Logging Directory", page));
  edMainLogDir = new QLineEdit(page);
  layout->addWidget(edMainLogDir);
  stvFolders = new FolderTree(page);
  layout->addWidget(stvFolders, 1);
  // A folder chosen in the tree overwrites the typed path; Values reads only the line edit, so the
  // tree serves only as a picker.
  connect(stvFolders, &FolderTree::FolderChosen, edMainLogDir, &QLineEdit::setText);
  return page;
}

QWidget* TPrefsDlg::ChartsPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* time = new QGroupBox("Display Time", page);
  auto* time_layout = new QHBoxLayout(time);
  cbUseLogTime = new QCheckBox("Use Logger Time", time);
  edOffset = new QLineEdit(time);
  edOffset->setMaximumWidth(50);
  time_layout->addWidget(cbUseLogTime);
  time_layout->addStretch();
  time_layout->addWidget(new QLabel("Offset (from GMT)", time));
  time_layout->addWidget(edOffset);
  time_layout->addWidget(new QLabel("hrs", time));
  layout->addWidget(time);
  // Any touch of the log-time controls asks for the reopen notice.
  connect(cbUseLogTime, &QCheckBox::toggled, this, [this] {
    log_time_changed_ = true;
    // Using logger time disables the offset field.
    UpdateEnabling();
  });
  // The offset is checked as typed, never altered: a refused text keeps the
  // field, selected for typing again ("1.5" must not become 15 hours).
  connect(edOffset, &QLineEdit::editingFinished, this, [this] {
    // Any valid entry sets the flag, even the same number typed again.
    if (OffsetTyped()) {
      log_time_changed_ = true;
      return;
    }
    // Refocusing waits until the current event is done, so the focus move that ended editing
    // finishes first and does not undo it.
    QTimer::singleShot(0, edOffset, [this] {
      edOffset->setFocus();
      edOffset->selectAll();
    });
  });

  cbCrossHair = new QCheckBox("Show Cross Hairs", page);
  layout->addWidget(cbCrossHair);

  auto* margins = new QGroupBox("Print Margins", page);
  auto* margin_layout = new QFormLayout(margins);
  // Each pair holds a pointer to a member, so this loop is what sets edLeft, edTop, edRight and
  // edBottom; the margins are stored as typed, unchecked.
  for (auto [field, caption] : {std::pair{&edLeft, "Left"}, std::pair{&edTop, "Top"}, std::pair{&edRight, "Right"},
                                std::pair{&edBottom, "Bottom"}}) {
    auto* row = new QWidget(margins);
    auto* row_layout = new QHBoxLayout(row);
    row_layout->setContentsMargins(0, 0, 0, 0);
    *field = new QLineEdit(row);
    (*field)->setMaximumWidth(70);
    row_layout->addWidget(*field);
    row_layout->addWidget(new QLabel("Inches", row));
    row_layout->addStretch();
    margin_layout->addRow(caption, row);
  }
  layout->addWidget(margins);

  auto* orientation = new QHBoxLayout;
  orientation->addWidget(new QLabel("Printer Orientation ", page));
  cbxOrientation = new QComboBox(page);
  // Index 0 is Landscape; Load and Values both map landscape to index 0.
  cbxOrientation->addItems({"Landscape", "Portrait"});
  orientation->addWidget(cbxOrientation);
  orientation->addStretch();
  layout->addLayout(orientation);
  layout->addStretch();
  return page;
}

QWidget* TPrefsDlg::DownloadPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* dial = new QHBoxLayout;
  cbUseConnection = new QCheckBox("Use Connection", page);
  cbxConnections = new QComboBox(page);
  dial->addWidget(cbUseConnection);
  dial->addWidget(cbxConnections, 1);
  layout->addLayout(dial);
  connect(cbUseConnection, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });

  auto* server = new QGroupBox("Download Server", page);
  auto* server_layout = new QFormLayout(server);
  edServer = new QLineEdit(server);
  edServer->setPlaceholderText("host[:port][/path]");
  edFallbackServers = new QLineEdit(server);
  edFallbackServers->setPlaceholderText("host[:port], ...");
  edReportURL = new QLineEdit(server);
  server_layout->addRow("Server", edServer);
  server_layout->addRow("Fallback Servers", edFallbackServers);
  server_layout->addRow("Report Address", edReportURL);
  layout->addWidget(server);

  auto* http = new QGroupBox("HTTP Settings", page);
  auto* http_layout = new QFormLayout(http);
  // Timeout is 0 to 300 seconds in steps of 5; retries are 0 to 20.
  spinTimeout = ArrowNumber(0, 300, 5, http);
  spinRetries = ArrowNumber(0, 20, 1, http);
  http_layout->addRow("Timeout (secs)", spinTimeout);
  http_layout->addRow("Retries", spinRetries);
  layout->addWidget(http);

  auto* proxy = new QGroupBox("Proxy Settings", page);
  auto* proxy_layout = new QFormLayout(proxy);
  edProxyServer = new QLineEdit(proxy);
  edProxyPort = new QLineEdit(proxy);
  edProxyPort->setMaxLength(6);
  // Only digits are accepted, up to six, and empty is allowed; the port is kept as text.
  edProxyPort->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), edProxyPort));
  cbProxyAuth = new QCheckBox("Use Proxy Authorisation", proxy);
  edProxyUser = new QLineEdit(proxy);
  edProxyPwd = new QLineEdit(proxy);
  edProxyPwd->setEchoMode(QLineEdit::Password);
  proxy_layout->addRow("Server", edProxyServer);
  proxy_layout->addRow("Port", edProxyPort);
  proxy_layout->addRow(cbProxyAuth);
  proxy_layout->addRow("User", edProxyUser);
  proxy_layout->addRow("Pwd", edProxyPwd);
  layout->addWidget(proxy);
  connect(cbProxyAuth, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
  layout->addStretch();
  return page;
}

QWidget* TPrefsDlg::MiscPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  cbISO = new QCheckBox("Use ISO Formatting", page);
  layout->addWidget(cbISO);
  auto* style = new QHBoxLayout;
  style->addWidget(new QLabel("Menu Style", page));
  cbxMenuStyle = new QComboBox(page);
  // The menu style is stored as this index, 0 to 2, which Load clamps to.
  cbxMenuStyle->addItems({"Enhanced", "Flat", "Standard"});
  style->addWidget(cbxMenuStyle);
  style->addStretch();
  layout->addLayout(style);

  // Load shows this panel only when ctx_.startup.diag has the bit with value 2 set.
  NodaxPanel = new QWidget(page);
  auto* nodax = new QHBoxLayout(NodaxPanel);
  nodax->setContentsMargins(0, 0, 0, 0);
  nodax->addWidget(new QLabel("Nodax Executable", NodaxPanel));
  edNodaxExe = new QLineEdit(NodaxPanel);
  nodax->addWidget(edNodaxExe, 1);
  auto* browse = new QPushButton("...", NodaxPanel);
  browse->setMaximumWidth(30);
  nodax->addWidget(browse);
  connect(browse, &QPushButton::clicked, this, [this] { ChooseNodaxExe(); });
  layout->addWidget(NodaxPanel);
  layout->addStretch();
  return page;
}

void TPrefsDlg::ChooseNodaxExe() {
  const std::string current = S(edNodaxExe->text());
  // The file dialog opens in the folder of the current path; cancelling returns an empty string,
  // which leaves the field as it was.
  QString chosen = QFileDialog::getOpenFileName(this, "Nodax Executable", Q(FolderOf(current)),
                                                "Executable files (*.exe *)");
  if (!chosen.isEmpty()) edNodaxExe->setText(chosen);
}

void TPrefsDlg::UpdateEnabling() {
  edOffset->setEnabled(!cbUseLogTime->isChecked());
  // With no connection names the checkbox is disabled, and Values then saves use_connection as
  // false even when it is checked.
  cbUseConnection->setEnabled(!connections_.empty());
  // The list is usable only when its checkbox is both enabled and checked.
  cbxConnections->setEnabled(cbUseConnection->isEnabled() && cbUseConnection->isChecked());
  edProxyUser->setEnabled(cbProxyAuth->isChecked());
  edProxyPwd->setEnabled(cbProxyAuth->isChecked());
}

void TPrefsDlg::Load() {
  const Preferences p = LoadPreferences(ctx_);
  edMainLogDir->setText(Q(p.main_log_dir));
  stvFolders->ShowFolder(AbsoluteFolder(p.main_log_dir));  // a folder it cannot show is ignored
  {
    // Blocked so that loading the saved value does not run the toggle handler, which would mark
    // log time as changed.
    QSignalBlocker block(cbUseLogTime);
    cbUseLogTime->setChecked(p.use_log_time);
  }
  edOffset->setText(Q(p.gmt_offset));
  cbCrossHair->setChecked(p.cross_hair);
  cbxOrientation->setCurrentIndex(p.landscape ? 0 : 1);
  edLeft->setText(Q(p.left_margin));
  edTop->setText(Q(p.top_margin));
  edRight->setText(Q(p.right_margin));
  edBottom->setText(Q(p.bottom_margin));

  cbxConnections->clear();
  for (const std::string& name : connections_) cbxConnections->addItem(Q(name));
  // When the saved name is not in the list, findText gives -1, which leaves nothing selected, and
  // Values would then save an empty name.
  cbxConnections->setCurrentIndex(cbxConnections->findText(Q(p.connection)));
  cbUseConnection->setChecked(p.use_connection && !connections_.empty());
  // QSpinBox clamps to its range, so a saved timeout of 400 shows, and is saved back, as 300.
  spinTimeout->setValue(p.http_timeout);
  spinRetries->setValue(p.http_retries);
  edProxyServer->setText(Q(p.proxy_server));
  edProxyPort->setText(Q(p.proxy_port));
  cbProxyAuth->setChecked(p.proxy_auth);
  edProxyUser->setText(Q(p.proxy_user));
  edProxyPwd->setText(Q(p.proxy_password));
  edServer->setText(Q(p.download_server));
  edFallbackServers->setText(Q(p.fallback_servers));
  edReportURL->setText(Q(p.report_url));
  database->Show(p.database_url, p.sync_after_download);

  cbISO->setChecked(p.iso_formatting);
  // An out-of-range style, such as 5, shows as Standard (2); -1 shows as Enhanced (0).
  cbxMenuStyle->setCurrentIndex(std::clamp(p.menu_style, 0, 2));
  edNodaxExe->setText(Q(p.nodax_exe));
  NodaxPanel->setVisible(ctx_.startup.diag & 2);
  // Cleared after loading so that only the user's changes set it.
  log_time_changed_ = false;
  UpdateEnabling();
  pages->setCurrentIndex(0);
}

// Disabled fields are read too, such as the offset while logger time is used or the proxy user
// while authorisation is off; only use_connection takes enablement into account.
Preferences TPrefsDlg::Values() const {
  Preferences p;
  p.main_log_dir = S(edMainLogDir->text());
  p.use_log_time = cbUseLogTime->isChecked();
  p.gmt_offset = S(edOffset->text());
  p.cross_hair = cbCrossHair->isChecked();
  p.left_margin = S(edLeft->text());
  p.top_margin = S(edTop->text());
  p.right_margin = S(edRight->text());
  p.bottom_margin = S(edBottom->text());
  p.landscape = cbxOrientation->currentIndex() == 0;
  p.use_connection = cbUseConnection->isEnabled() && cbUseConnection->isChecked();
  p.connection = S(cbxConnections->currentText());
  p.http_timeout = spinTimeout->value();
  p.http_retries = spinRetries->value();
  p.proxy_server = S(edProxyServer->text());
  p.proxy_port = S(edProxyPort->text());
  p.proxy_auth = cbProxyAuth->isChecked();
  p.proxy_user = S(edProxyUser->text());
  p.proxy_password = S(edProxyPwd->text());
  p.download_server = S(edServer->text());
  p.fallback_servers = S(edFallbackServers->text());
  p.report_url = S(edReportURL->text());
  p.database_url = S(database->edDatabaseURL->text());
  p.sync_after_download = database->cbSyncAfterDownload->isChecked();
  p.iso_formatting = cbISO->isChecked();
  p.menu_style = cbxMenuStyle->currentIndex();
  p.nodax_exe = S(edNodaxExe->text());
  return p;
}

// Save itself checks nothing; the offset and database checks are made only in accept.
void TPrefsDlg::Save() { SavePreferences(ctx_, Values(), log_time_changed_); }

std::optional<int> TPrefsDlg::OffsetTyped() const {
  long long offset;
  // Text that TryParseInt cannot read, or anything outside -23..23, gives nothing; for example
  // "-5" gives -5 and "24" gives nothing.
  if (!TryParseInt(S(edOffset->text()), offset) || offset < -23 || offset > 23) return std::nullopt;
  return static_cast<int>(offset);
}

void TPrefsDlg::accept() {
  if (!OffsetTyped()) {
    // The offset must be a whole number of hours before anything is kept.
    pages->setCurrentIndex(1);
    edOffset->setFocus();
    edOffset->selectAll();
    return;
  }
  // Check refuses by throwing; the dialog stays open on the Database page with a warning.
  try {
    database->Check();
  } catch (const std::exception& e) {
    // Nothing is kept while the connection string holds a password.
    pages->setCurrentWidget(database);
    ctx_.ui.ShowMessage(e.what(), MessageKind::Warning, kButtonOk);
    return;
  }
  // A failed save is reported as an error, and the dialog stays open with the edits intact.
  try {
    Save();
  } catch (const std::exception& e) {
    ctx_.ui.ShowMessage(e.what(), MessageKind::Error, kButtonOk);
    return;
  }
  // The dialog closes only after all three steps have passed.
  QDialog::accept();
}

}  // namespace sm
