#include "ui/qt/message_box.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <filesystem>
#include <memory>
#include <utility>

#include "ui/qt/qt_strings.h"
#include "ui/qt/taskbar.h"

namespace yanzhou::ui {
namespace {

Q_LOGGING_CATEGORY(boxLog, "yanzhou.boxes", QtWarningMsg)

MessageBoxTestHook* activeHook = nullptr;

// What the window manager's title bar needs beside the caption: the icon and three buttons.
constexpr int kTitleBarRoom = 160;
constexpr QPoint kCascadeStep{24, 24};

// The program's boxes on the screen, in the order they opened.
std::vector<QPointer<QMessageBox>>& OpenBoxes() {
  static std::vector<QPointer<QMessageBox>> boxes;
  return boxes;
}

class ProgramBox final : public QMessageBox {
 public:
  ProgramBox(Icon icon, const QString& caption, const QString& text, QWidget* owner, BoxKind kind)
      : QMessageBox(icon, caption, text, QMessageBox::Ok, owner), kind_(kind) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    WidenForCaption();
  }

 protected:
  // The box has its size here and is not yet on the screen, so it appears where it belongs.
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    Place();
    if (parentWidget() != nullptr) KeepOutOfTaskbar(*this);
    qCInfo(boxLog).noquote() << forms::KindName(kind_) << "box |" << windowTitle() << '|' << text()
                             << '|' << button(QMessageBox::Ok)->text();
  }

 private:
  // The box sizes itself to its text and button; a spacer as wide as the caption needs keeps
  // the title bar from cutting the caption short.
  void WidenForCaption() {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (grid == nullptr) return;
    QFont titleFont = font();
    titleFont.setBold(true);
    const int width = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }

  void Place() {
    std::vector<QPointer<QMessageBox>>& open = OpenBoxes();
    std::erase_if(open, [this](const QPointer<QMessageBox>& box) {
      return box == nullptr || box == this || !box->isVisible();
    });
    const QScreen* screen =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // Where the client area goes. move() places the frame as far as the platform knows it
    // yet (on X11 nothing of it before the window is mapped), so the known part is taken off.
    QPoint at = area.center() - rect().center();
    if (!open.empty()) {
      const QPoint next = open.back()->geometry().topLeft() + kCascadeStep;
      if (area.contains(QRect(next, frameGeometry().size()))) at = next;
    }
    move(at - (geometry().topLeft() - pos()));
    open.emplace_back(this);
  }

  BoxKind kind_;
};

// A box that frees itself once closed; it blocks no window.
QMessageBox* ModelessBox(const QString& caption, const QString& text, QWidget* owner,
                         BoxKind kind) {
  auto* box = new ProgramBox(QMessageBox::NoIcon, caption, text, owner, kind);
  box->setWindowModality(Qt::NonModal);
  QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
  return box;
}

void ShowModal(QMessageBox::Icon icon, const QString& text, QWidget* owner, BoxKind kind) {
  ProgramBox box(icon, ApplicationTitle(), text, owner, kind);
  box.setWindowModality(Qt::ApplicationModal);
  MessageBoxTestHook::Opened(box, kind);
  box.exec();
}

}  // namespace

QString TitleOfProgramFile(const QString& programFilePath) {
  const std::u16string title =
      forms::TitleOfProgramFile(std::filesystem::path(ToU16(programFilePath)));
  return FromU16(title);
}

QString ApplicationTitle() {
  return TitleOfProgramFile(QCoreApplication::applicationFilePath());
}

QWidget* WorkerBoxOwner(QWidget* chooser, QWidget* mainWindow) {
  const forms::ChooserState state{chooser != nullptr && chooser->isVisible(),
                                  chooser != nullptr && chooser->isMinimized()};
  switch (forms::OwnerOfBox(BoxKind::Worker, forms::BoxOwner::MainWindow, state)) {
    case forms::BoxOwner::Chooser:
      return chooser;
    case forms::BoxOwner::MainWindow:
      return mainWindow;
    case forms::BoxOwner::None:
      break;
  }
  return nullptr;
}

void MessageBox::Command(const QString& text, QWidget* owner) {
  ShowModal(QMessageBox::NoIcon, text, owner, BoxKind::Command);
}

QMessageBox* MessageBox::Worker(const QString& text, QWidget* owner, std::function<void()> closed) {
  QMessageBox* box = ModelessBox(ApplicationTitle(), text, owner, BoxKind::Worker);
  auto once = std::make_shared<std::function<void()>>(std::move(closed));
  const auto closedOnce = [once] {
    if (*once) std::exchange(*once, nullptr)();
  };
  QObject::connect(box, &QDialog::finished, box, closedOnce);
  QObject::connect(box, &QObject::destroyed, closedOnce);
  box->show();
  MessageBoxTestHook::Opened(*box, BoxKind::Worker);
  return box;
}

// It belongs to no window (forms::OwnerOfBox).
void MessageBox::About(const QString& caption, const QString& text) {
  QMessageBox* box = ModelessBox(caption, text, nullptr, BoxKind::About);
  box->show();
  MessageBoxTestHook::Opened(*box, BoxKind::About);
}

void MessageBox::Error(const QString& text) {
  ShowModal(QMessageBox::Critical, text, nullptr, BoxKind::Error);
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
        hook->record_.Record({kind, widget->windowTitle(), widget->text(), widget});
      },
      Qt::QueuedConnection);
}

bool MessageBoxTestHook::IsOpen(const Box& box) const {
  return box.widget != nullptr && box.widget->isVisible();
}

void MessageBoxTestHook::PressOk(const Box& box) {
  if (box.widget != nullptr) box.widget->button(QMessageBox::Ok)->click();
}

QStringList MessageBoxTestHook::Texts() const {
  const std::vector<QString> texts = record_.Texts();
  return QStringList(texts.begin(), texts.end());
}

QStringList MessageBoxTestHook::OpenTexts() const {
  const std::vector<QString> texts = record_.OpenTexts();
  return QStringList(texts.begin(), texts.end());
}

}  // namespace yanzhou::ui
