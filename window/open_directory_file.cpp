// Another directory file, opened while the window runs: chosen in a file
// dialog (Ctrl+O, the notice's button) or dropped on the window. It is read
// as at start-up, checked and through the reader in its own process, but
// in the background: the directory shown stays searchable until the new one
// has been read, and stays for good when the new one cannot be.
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <atomic>
#include <optional>

#include "background/run_in_background.h"
#include "store/functions.h"
#include "window/layout/caption_label.h"
#include "window/layout/match_stepper.h"
#include "window/run_step.h"
#include "window/search_window.h"
#include "window/toolkit/search_box.h"

namespace window {

struct SearchWindow::PendingOpen {
  explicit PendingOpen(store::StoreSetup setup)
      : functions(std::make_unique<store::Functions>(std::move(setup))) {}
  std::unique_ptr<store::Functions> functions;  // the new file's, until it is taken over
  std::atomic<bool> cancelled{false};
};

namespace {

constexpr char16_t kDialogTitle[] = u"فتح ملف الدليل";
constexpr char16_t kAccessFiles[] = u"قواعد بيانات Access (*.mdb *.accdb *.MDB *.ACCDB)";
constexpr char16_t kAllFiles[] = u"كل الملفات (*)";
constexpr const char* kAccessSuffixes[] = {"mdb", "accdb"};

// The Access file a drag carries: one local file whose name ends in .mdb
// or .accdb (any letter case).
std::optional<QString> DraggedDirectoryFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  const QString file = urls.front().toLocalFile();
  const QString suffix = QFileInfo(file).suffix();
  for (const char* accepted : kAccessSuffixes) {
    if (suffix.compare(QLatin1String(accepted), Qt::CaseInsensitive) == 0) return file;
  }
  return std::nullopt;
}

// Takes the drag when it carries an Access file; true when it did.
bool TakeDrag(QDropEvent& event) {
  if (!DraggedDirectoryFile(event.mimeData())) return false;
  event.setDropAction(Qt::CopyAction);
  event.accept();
  return true;
}

}  // namespace

void SearchWindow::ChooseDirectoryFile() {
  auto* dialog = new QFileDialog(this, QString::fromUtf16(kDialogTitle),
                                 QFileInfo(functions_.FilePath()).absolutePath());
  dialog->setObjectName(QStringLiteral("OpenDirectoryDialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilters({QString::fromUtf16(kAccessFiles), QString::fromUtf16(kAllFiles)});
  connect(dialog, &QFileDialog::fileSelected, this, &SearchWindow::OpenDirectoryFile);
  dialog->open();
}

void SearchWindow::OpenDirectoryFile(const QString& file) {
  if (opening_) opening_->cancelled = true;  // this one takes its place
  store::StoreSetup setup = functions_.Setup();
  setup.directoryFile = QFileInfo(file).absoluteFilePath();
  auto pending = std::make_shared<PendingOpen>(std::move(setup));
  opening_ = pending;
  setCursor(Qt::BusyCursor);
  background::RunThen(
      [pending] { RunStep([&] { pending->functions->OpenDirectory({}, &pending->cancelled); }); },
      *this, [this, pending] { FinishOpening(pending); });
}

void SearchWindow::FinishOpening(const std::shared_ptr<PendingOpen>& pending) {
  // Goes here, on this thread, whichever directory it ends up holding.
  const std::unique_ptr<store::Functions> opened = std::move(pending->functions);
  if (pending != opening_) return;  // a later open took its place
  opening_.reset();
  unsetCursor();
  const std::optional<store::StoreError> problem = opened->Problem();
  const NoticePlaces named{true, {}};
  if (problem && directoryRead_) {
    ShowNotice(*problem, DirectoryRead::Opened, named);
    return;
  }
  functions_.SwapDirectory(*opened);
  noticePlaces_ = named;
  directoryRead_ = false;
  ShowNewDirectory();
  ShowDirectoryProblem();
  if (!problem && directoryOpened_) directoryOpened_(functions_.FilePath());
}

void SearchWindow::ShowNewDirectory() {
  // New boxes over the same combo boxes: empty lists, nothing typed. The
  // old ones hear nothing more from their combo boxes as they go.
  for (std::size_t i = 0; i < kSearchBoxes.size(); ++i) {
    toolkit::SearchBox* old = boxes_[i];
    disconnect(&old->Combo(), nullptr, old, nullptr);
    old->OnGotFocus({});
    old->OnChange({});
    old->OnClick({});
    old->OnKeyPress({});
    old->OnStepMatch({});
    delete old;
    layout_.searchBoxes[i]->clearEditText();
    boxes_[i] = MakeBox(i);
  }
  shownBox_.reset();
  for (std::size_t label = 0; label < kValueLabels.size(); ++label) {
    ValueLabel(label).SetCaption(QString::fromUtf16(kNoValue.data(), qsizetype(kNoValue.size())));
  }
  Stepper().ShowPosition(0, 0);
  listsAwaitDirectory_ = false;  // filled here, not again once the notice goes
  for (std::size_t box = 0; box < kSearchBoxes.size(); ++box) {
    RunStep([this, box] { functions_.OpenWholeTable(CursorOf(box)); });
  }
  FillLists(nullptr);
  for (toolkit::SearchBox* box : boxes_) box->StartSortingList();
  for (toolkit::SearchBox* box : boxes_) box->SortList();
  RunStep([this] { functions_.AwaitLookups(); });
}

void SearchWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!TakeDrag(*event)) QWidget::dragEnterEvent(event);
}

void SearchWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (!TakeDrag(*event)) QWidget::dragMoveEvent(event);
}

void SearchWindow::dropEvent(QDropEvent* event) {
  const std::optional<QString> file = DraggedDirectoryFile(event->mimeData());
  if (!file) {
    QWidget::dropEvent(event);
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  OpenDirectoryFile(*file);
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
      return TakeDrag(*static_cast<QDropEvent*>(event));
    case QEvent::Drop:
      if (!DraggedDirectoryFile(static_cast<QDropEvent*>(event)->mimeData())) return false;
      dropEvent(static_cast<QDropEvent*>(event));
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

}  // namespace window
