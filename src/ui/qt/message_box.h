#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "forms/box_test_record.h"
#include "forms/message_box_rules.h"

class QMessageBox;
class QWidget;

namespace yanzhou::ui {

using forms::BoxKind;

// The caption of the program's boxes: the program file's name up to its first dot.
QString ApplicationTitle();
QString TitleOfProgramFile(const QString& programFilePath);

// Every message box of the program opens here, so that tests can see and answer them. Each
// box has the given text, which can be selected and copied, and one OK button; it is at least
// wide enough for its caption and opens centred on the screen, or, while other boxes are
// open, offset from the last of them so that each stays in sight. A box with an owner stays
// above it and out of the taskbar. With the logging rule "yanzhou.boxes.info=true" each box
// is reported on standard error as it opens.
class MessageBox {
 public:
  // Returns when the box has been closed; meanwhile no window of the program takes input.
  static void Command(const QString& text, QWidget* owner);
  // Returns at once; `closed` runs on the main thread when the box has been closed, or has
  // gone with its owner. The box blocks no window.
  static QMessageBox* Worker(const QString& text, QWidget* owner, std::function<void()> closed);
  // No owner; blocks nothing.
  static void About(const QString& caption, const QString& text);
  // No owner. Returns when the box has been closed.
  static void Error(const QString& text);
};

// The window a worker's box belongs to: the folder chooser while it is on the screen (and not
// minimised), else the main window.
QWidget* WorkerBoxOwner(QWidget* chooser, QWidget* mainWindow);

// A box as the test hook recorded it.
struct RecordedBox {
  BoxKind kind;
  QString caption;
  QString text;
  QPointer<QMessageBox> widget;
};

// While one exists, every box is recorded as it opens and answered at once, unless the test
// holds boxes of some kinds open to answer them itself. Main thread only. On destruction it
// closes every box still open.
class MessageBoxTestHook final : private forms::BoxTestRecord<RecordedBox>::Screen {
 public:
  using Box = RecordedBox;

  MessageBoxTestHook();
  ~MessageBoxTestHook();
  MessageBoxTestHook(const MessageBoxTestHook&) = delete;
  MessageBoxTestHook& operator=(const MessageBoxTestHook&) = delete;

  // Worker and About boxes stay open until answered. Modal boxes are always answered, since
  // the code that opened them waits for them.
  void HoldModelessBoxes(bool hold) { record_.HoldModelessBoxes(hold); }
  // Runs when a box has appeared, before it is answered.
  void WhenOpened(std::function<void(const Box&)> look) { record_.WhenShown(std::move(look)); }

  const std::vector<Box>& Boxes() const { return record_.Boxes(); }
  QStringList Texts() const;
  QStringList OpenTexts() const;
  // Closes the box that is open with this text, as its OK button does. False if there is none.
  bool Answer(const QString& text) { return record_.Answer(text); }
  void AnswerAll() { record_.AnswerAll(); }

  // Used by MessageBox.
  static void Opened(QMessageBox& box, BoxKind kind);

 private:
  bool IsOpen(const Box& box) const override;
  void PressOk(const Box& box) override;

  forms::BoxTestRecord<Box> record_{*this};
};

}  // namespace yanzhou::ui
