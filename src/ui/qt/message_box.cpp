#include "ui/qt/message_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace yanzhou::ui {
namespace {

MessageBoxTestHook* activeHook = nullptr;

void MakePlain(QMessageBox& box) {
  box.setTextFormat(Qt::PlainText);
  box.setStandardButtons(QMessageBox::Ok);
}

// A box that frees itself once closed; it blocks no window.
QMessageBox* ModelessBox(const QString& caption, const QString& text) {
  auto* box = new QMessageBox(QMessageBox::NoIcon, caption, text);
  MakePlain(*box);
  box->setWindowModality(Qt::NonModal);
  QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
  return box;
}

void ShowModal(QMessageBox::Icon icon, const QString& text, BoxKind kind) {
  QMessageBox box(icon, ApplicationTitle(), text);
  MakePlain(box);
  box.setWindowModality(Qt::ApplicationModal);
  MessageBoxTestHook::Opened(box, kind);
  box.exec();
}

}  // namespace

QString TitleOfProgramFile(const QString& programFilePath) {
  return QFileInfo(programFilePath).fileName().section(QLatin1Char('.'), 0, 0);
}

QString ApplicationTitle() {
  return TitleOfProgramFile(QCoreApplication::applicationFilePath());
}

void MessageBox::Command(const QString& text) {
  ShowModal(QMessageBox::NoIcon, text, BoxKind::Command);
}

QMessageBox* MessageBox::Worker(const QString& text, std::function<void()> closed) {
  QMessageBox* box = ModelessBox(ApplicationTitle(), text);
  QObject::connect(box, &QDialog::finished, box, [closed = std::move(closed)] { closed(); });
  box->show();
  MessageBoxTestHook::Opened(*box, BoxKind::Worker);
  return box;
}

void MessageBox::About(const QString& caption, const QString& text) {
  QMessageBox* box = ModelessBox(caption, text);
  box->show();
  MessageBoxTestHook::Opened(*box, BoxKind::About);
}

void MessageBox::Error(const QString& text) {
  ShowModal(QMessageBox::Critical, text, BoxKind::Error);
}

MessageBoxTestHook::MessageBoxTestHook() {
  activeHook = this;
}

MessageBoxTestHook::~MessageBoxTestHook() {
  activeHook = nullptr;
  AnswerAll();
}

// The hook looks at a box once the event loop runs again, which for a modal box is inside
// its own loop, so the box is on the screen when it is recorded and answered.
void MessageBoxTestHook::Opened(QMessageBox& box, BoxKind kind) {
  if (activeHook == nullptr) return;
  QMetaObject::invokeMethod(
      &box,
      [widget = QPointer<QMessageBox>(&box), kind] {
        MessageBoxTestHook* hook = activeHook;
        if (hook == nullptr || widget == nullptr) return;
        hook->boxes_.push_back({kind, widget->windowTitle(), widget->text(), widget});
        if (hook->whenOpened_) hook->whenOpened_(hook->boxes_.back());
        const bool modal = kind == BoxKind::Command || kind == BoxKind::Error;
        if (modal || !hook->holdModeless_) widget->button(QMessageBox::Ok)->click();
      },
      Qt::QueuedConnection);
}

QStringList MessageBoxTestHook::Texts() const {
  QStringList texts;
  for (const Box& box : boxes_) texts.append(box.text);
  return texts;
}

QStringList MessageBoxTestHook::OpenTexts() const {
  QStringList texts;
  for (const Box& box : boxes_) {
    if (box.widget != nullptr && box.widget->isVisible()) texts.append(box.text);
  }
  return texts;
}

bool MessageBoxTestHook::Answer(const QString& text) {
  for (const Box& box : boxes_) {
    if (box.widget != nullptr && box.widget->isVisible() && box.text == text) {
      box.widget->button(QMessageBox::Ok)->click();
      return true;
    }
  }
  return false;
}

void MessageBoxTestHook::AnswerAll() {
  for (const Box& box : boxes_) {
    if (box.widget != nullptr && box.widget->isVisible())
      box.widget->button(QMessageBox::Ok)->click();
  }
}

}  // namespace yanzhou::ui
