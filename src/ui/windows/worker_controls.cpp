#include "ui/windows/worker_controls.h"

#include <commctrl.h>

#include <iterator>
#include <string_view>
#include <utility>

#include "forms/message_box_rules.h"
#include "ui/windows/form3.h"
#include "ui/windows/message_box.h"
#include "ui/windows/window_text.h"

namespace yanzhou::ui {
namespace {

constexpr UINT kWakeMessage = WM_APP + 1;
constexpr UINT_PTR kQueueTimer = 1;

struct ChooserSearch {
  HWND owner;
  HWND found;
};

BOOL CALLBACK FindChooser(HWND window, LPARAM search) {
  auto* wanted = reinterpret_cast<ChooserSearch*>(search);
  wchar_t className[64] = {};
  GetClassNameW(window, className, static_cast<int>(std::size(className)));
  if (GetWindow(window, GW_OWNER) != wanted->owner ||
      std::wstring_view(className) != kChooserClassName) {
    return TRUE;
  }
  wanted->found = window;
  return FALSE;
}

// The folder chooser the main window owns, if it has been made.
HWND ChooserOf(HWND mainWindow) {
  ChooserSearch search{mainWindow, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindChooser, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

WorkerControls::WorkerControls(WorkerControlWindows windows)
    : windows_(windows), operations_(forms::MainThreadOperations::Create(*this, *this)) {}

WorkerControls::~WorkerControls() {
  Release();
}

void WorkerControls::Release() {
  operations_->Release();
}

bool WorkerControls::OnQueueMessage(UINT message, WPARAM wParam) {
  if (message == kWakeMessage) {
    operations_->Woken();
    return true;
  }
  if (message == WM_TIMER && wParam == kQueueTimer) {
    KillTimer(windows_.mainWindow, kQueueTimer);
    operations_->TimerDue();
    return true;
  }
  return false;
}

// The memo gives CR LF between lines, as the worker operations give the text.
std::u16string WorkerControls::SourceText() {
  return FromWide(WindowText(windows_.Memo1));
}

void WorkerControls::SetSourceReadOnly(bool readOnly) {
  SendMessageW(windows_.Memo1, EM_SETREADONLY, readOnly, 0);
}

void WorkerControls::ShowDecryptedText(const std::u16string& text) {
  SetWindowTextW(windows_.Memo2, (Wide(text) + L"\r\n").c_str());
}

// The bar keeps its position between 0 and its maximum itself.
void WorkerControls::SetProgressMaximum(int maximum) {
  SendMessageW(windows_.ProgressBar1, PBM_SETRANGE32, 0, maximum);
}

void WorkerControls::SetProgressPosition(int position) {
  SendMessageW(windows_.ProgressBar1, PBM_SETPOS, position, 0);
}

void WorkerControls::AdvanceProgress(int steps) {
  SendMessageW(windows_.ProgressBar1, PBM_DELTAPOS, steps, 0);
}

void WorkerControls::SetStatus(const std::u16string& text) {
  SetGrowingLabelText(windows_.Label1, Wide(text));
}

// A decryption started in the folder chooser reports over the chooser while it is on the
// screen; a box over the main window alone would stand behind it.
void WorkerControls::OpenWorkerBox(const std::u16string& text, std::function<void()> closed) {
  const HWND chooser = ChooserOf(windows_.mainWindow);
  const forms::ChooserState state{chooser != nullptr && IsWindowVisible(chooser) != FALSE,
                                  chooser != nullptr && IsIconic(chooser) != FALSE};
  const forms::BoxOwner owner =
      forms::OwnerOfBox(BoxKind::Worker, forms::BoxOwner::MainWindow, state);
  MessageBox::Worker(owner == forms::BoxOwner::Chooser ? chooser : windows_.mainWindow, Wide(text),
                     std::move(closed));
}

void WorkerControls::Wake() {
  PostMessageW(windows_.mainWindow, kWakeMessage, 0, 0);
}

void WorkerControls::StartTimer(std::chrono::milliseconds delay) {
  SetTimer(windows_.mainWindow, kQueueTimer, static_cast<UINT>(delay.count()), nullptr);
}

void WorkerControls::StopTimer() {
  KillTimer(windows_.mainWindow, kQueueTimer);
}

}  // namespace yanzhou::ui
