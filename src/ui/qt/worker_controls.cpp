#include "ui/qt/worker_controls.h"

#include <utility>

#include "ui/qt/message_box.h"
#include "ui/qt/qt_strings.h"

namespace yanzhou::ui {

WorkerControls::WorkerControls(WorkerControlWidgets widgets) : widgets_(std::move(widgets)) {
  stepsLater_.setSingleShot(true);
  connect(&stepsLater_, &QTimer::timeout, this, [this] { operations_->TimerDue(); });
  operations_ = forms::MainThreadOperations::Create(*this, *this);
  // A worker that asks for the source text once the box has gone ends its run.
  if (widgets_.Memo1 != nullptr) {
    connect(widgets_.Memo1, &QObject::destroyed, this, &WorkerControls::Release);
  }
}

WorkerControls::~WorkerControls() {
  Release();
}

void WorkerControls::Release() {
  operations_->Release();
  for (const QPointer<QMessageBox>& box : std::exchange(boxes_, {})) {
    if (box != nullptr) box->done(QMessageBox::Ok);
  }
}

std::u16string WorkerControls::SourceText() {
  return widgets_.Memo1 != nullptr ? ToU16(MemoText(*widgets_.Memo1)) : std::u16string();
}

void WorkerControls::SetSourceReadOnly(bool readOnly) {
  if (widgets_.Memo1 != nullptr) widgets_.Memo1->setReadOnly(readOnly);
}

// The box ends up holding the text and one line break after it.
void WorkerControls::ShowDecryptedText(const std::u16string& text) {
  if (widgets_.Memo2 != nullptr) widgets_.Memo2->setPlainText(FromU16(text) + QLatin1Char('\n'));
}

void WorkerControls::SetProgressMaximum(int maximum) {
  if (widgets_.ProgressBar1 != nullptr) widgets_.ProgressBar1->SetMaximum(maximum);
}

void WorkerControls::SetProgressPosition(int position) {
  if (widgets_.ProgressBar1 != nullptr) widgets_.ProgressBar1->SetPosition(position);
}

void WorkerControls::AdvanceProgress(int steps) {
  if (widgets_.ProgressBar1 != nullptr) widgets_.ProgressBar1->Advance(steps);
}

void WorkerControls::SetStatus(const std::u16string& text) {
  if (widgets_.Label1 == nullptr) return;
  widgets_.Label1->setText(FromU16(text));
  widgets_.Label1->adjustSize();
}

// A box stands over the folder chooser while the chooser is on the screen: a decryption
// started there reports there, and a box over the main window alone would be hidden behind
// the chooser. Otherwise it stands over the main window.
void WorkerControls::OpenWorkerBox(const std::u16string& text, std::function<void()> closed) {
  std::erase_if(boxes_, [](const QPointer<QMessageBox>& box) { return box == nullptr; });
  QWidget* mainWindow = widgets_.Memo1 != nullptr ? widgets_.Memo1->window() : nullptr;
  QWidget* chooser =
      mainWindow != nullptr
          ? mainWindow->findChild<QWidget*>(QStringLiteral("Form3"), Qt::FindDirectChildrenOnly)
          : nullptr;
  boxes_.emplace_back(
      MessageBox::Worker(FromU16(text), WorkerBoxOwner(chooser, mainWindow), std::move(closed)));
}

// Any thread: a queued call is posted to this object's thread, the main thread, and dropped
// if this object has gone by then.
void WorkerControls::Wake() {
  QMetaObject::invokeMethod(
      this, [this] { operations_->Woken(); }, Qt::QueuedConnection);
}

void WorkerControls::StartTimer(std::chrono::milliseconds delay) {
  stepsLater_.start(delay);
}

void WorkerControls::StopTimer() {
  stepsLater_.stop();
}

}  // namespace yanzhou::ui
