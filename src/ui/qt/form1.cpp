/*
 * Builds the main window and stands between its widgets and the logic object that decides what
 * they do. A user's action travels from a widget's signal through a click method to logic_, and
 * the logic answers through the MainWindowView overrides here, which change the widgets or open
 * boxes. Workers reach the memos, the progress bar and the status line by a second path, through
 * workerControls_. Construction depends on its order: widgets and menu, then workerControls_, then
 * the logic that takes its operations, then the connections, and start-up last.
 */
#include "ui/qt/form1.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>

#include "forms/form_layout.h"
#include "forms/form_texts.h"
#include "forms/splash_picture.h"
#include "ui/qt/form_font.h"
#include "ui/qt/message_box.h"
#include "ui/qt/passphrase_box.h"
#include "ui/qt/picture_window.h"
#include "ui/qt/qt_strings.h"
#include "ui/qt/splash_picture.h"
#include "ui/qt/window_place.h"

namespace yanzhou::ui {
namespace {

namespace layout = forms::layout::form1;

// The memos never wrap and show no scroll bars.
Memo* NewMemo(QWidget* parent, const QString& name, QRect geometry) {
  auto* memo = new Memo(parent);
  memo->setObjectName(name);
  memo->setGeometry(geometry);
  // Tab moves on to the next control, as it does in Windows edit controls, so that the
  // window's tab order can be followed.
  memo->setTabChangesFocus(true);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return memo;
}

QLabel* NewLabel(QWidget* parent, const QString& name, std::u16string_view text, QPoint at) {
  auto* label = new QLabel(FromU16(text), parent);
  label->setObjectName(name);
  // Without this Qt guesses the format, and text that looks like markup would be rendered instead
  // of shown as written.
  label->setTextFormat(Qt::PlainText);
  label->move(at);
  // No layout manager sizes the label, so it must take the size of its text itself.
  label->adjustSize();
  return label;
}

QAction* NewItem(QMenu* menu, const QString& name, std::u16string_view caption) {
  QAction* item = menu->addAction(FromU16(caption));
  item->setObjectName(name);
  return item;
}

QMenu* NewMenu(QMenuBar* bar, const QString& name, std::u16string_view caption) {
  QMenu* menu = bar->addMenu(FromU16(caption));
  menu->setObjectName(name);
  return menu;
}

// The toolkit's part of start-up: the picture window and its picture, the platform's error
// box and the status line.
class StartUpOnWidgets final : public forms::StartUpView {
 public:
  StartUpOnWidgets(ApplicationObject& application, QLabel& label1)
      : application_(application), label1_(label1) {}

  // Keeps the window's address for LoadPicture, which dereferences it without a check, so this
  // call has to come first.
  void ShowPictureWindow() override { customform1_ = &ui::ShowPictureWindow(application_); }

  // An installed program started elsewhere finds the picture installed with it.
  std::optional<std::u16string> LoadPicture(const std::string& path) override {
    QLabel& img1 = AddPictureControl(*customform1_);
    const QString picture =
        FromPath(forms::SplashPicturePath(path, InstalledDataFolder()).string());
    // Stays empty when the picture loads; otherwise it carries the path and the reason.
    std::optional<std::u16string> failure;
    if (const std::optional<QString> reason = ui::LoadPicture(img1, picture)) {
      // The two-argument form of arg fills both places in one pass, so a path that itself contains
      // "%2" is left as it is.
      failure = ToU16(QStringLiteral("Cannot open file \"%1\". %2").arg(picture, *reason));
    }
    // Draws at once; update would leave the picture waiting until start-up returns to the event
    // loop.
    customform1_->repaint();
    return failure;
  }

  void ShowErrorBox(const std::u16string& text) override { MessageBox::Error(FromU16(text)); }

  void SetStatus(const std::u16string& text) override {
    label1_.setText(FromU16(text));
    // The label keeps its old size when its text changes, so a longer status would be cut off.
    label1_.adjustSize();
  }

 private:
  ApplicationObject& application_;
  QLabel& label1_;
  QWidget* customform1_ = nullptr;
};

}  // namespace

TForm1::TForm1(ApplicationObject& application) {
  LayOut();
  BuildMenu();
  // Takes the pointers as they are now, so LayOut must already have made these four widgets.
  workerControls_ =
      std::make_unique<WorkerControls>(WorkerControlWidgets{Memo1, Memo2, ProgressBar1, Label1});
  // The view is a private base, so the cast is made here, inside the class; make_unique could not
  // convert to it.
  logic_ = std::make_unique<forms::MainWindowLogic>(static_cast<forms::MainWindowView&>(*this),
                                                    workerControls_->Operations());
  connect(Memo1, &Memo::textChanged, this, &TForm1::Memo1Change);
  connect(N5, &QAction::triggered, this, &TForm1::N5Click);
  connect(N6, &QAction::triggered, this, &TForm1::N6Click);
  connect(SealedEncrypt, &QAction::triggered, this, &TForm1::SealedEncryptClick);
  connect(N7, &QAction::triggered, this, &TForm1::N7Click);
  connect(N8, &QAction::triggered, this, &TForm1::N8Click);
  FormCreate(application);
}

TForm1::~TForm1() {
  // Runs while the widgets still exist: the members go after this body, logic_ before
  // workerControls_, and the child widgets last, with the base class.
  workerControls_->Release();
}

// A client area of fixed size; the controls sit where the layout puts them, later ones drawn
// over earlier ones.
void TForm1::LayOut() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(FromU16(forms::kMainWindowCaption));
  setWindowIcon(QIcon(QStringLiteral(":/assets/icon.png")));
  // With CustomizeWindowHint only the buttons named here appear; there is no maximize button, as
  // the window has a fixed size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(FormFont());

  auto* client = new QWidget(this);
  client->setFixedSize(ToQSize(layout::kClient));
  setCentralWidget(client);

  // Made first so that the background lies beneath its siblings; creating it later would cover
  // them.
  Image1 = new QLabel(client);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(ToQRect(layout::kImage1));
  Image1->setScaledContents(true);
  Image1->setPixmap(QPixmap(QStringLiteral(":/assets/background.jpg")));
  Label1 =
      NewLabel(client, QStringLiteral("Label1"), forms::kLabel1Text, ToQPoint(layout::kLabel1));
  Label2 = NewLabel(client, QStringLiteral("Label2"), forms::kLabel2Text,
                    ToQPoint({layout::kLabel2.left, layout::kLabel2.top}));
  Label3 = NewLabel(client, QStringLiteral("Label3"), forms::kLabel3Text,
                    ToQPoint({layout::kLabel3.left, layout::kLabel3.top}));
  ProgressBar1 = new ProgressBar(client);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setAccessibleName(FromU16(forms::kProgressBarName));
  ProgressBar1->setGeometry(ToQRect(layout::kProgressBar1));
  ProgressBar1->setRange(0, layout::kProgressMaximum);
  ProgressBar1->setValue(0);
  Memo2 = NewMemo(client, QStringLiteral("Memo2"), ToQRect(layout::kMemo2));
  Memo1 = NewMemo(client, QStringLiteral("Memo1"), ToQRect(layout::kMemo1));
  // Links neighbours pair by pair: three entries would give 0 to 1 and 1 to 2. Writing index + 1
  // on the left avoids the unsigned wrap of size() - 1 for an empty list.
  for (size_t index = 0; index + 1 < layout::kTabOrder.size(); ++index) {
    setTabOrder(Control(layout::kTabOrder[index]), Control(layout::kTabOrder[index + 1]));
  }
  // Screen readers name each box by its label.
  Label2->setBuddy(Memo1);
  Label3->setBuddy(Memo2);

  // Holds the window to its size hint, so the user cannot resize it. This layout() is the QWidget
  // member; before "::" the same name finds the namespace alias.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm1::BuildMenu() {
  wen1 = NewMenu(menuBar(), QStringLiteral("wen1"), forms::kFileMenuCaption);
  N5 = NewItem(wen1, QStringLiteral("N5"), forms::kCloseCaption);
  N1 = NewMenu(menuBar(), QStringLiteral("N1"), forms::kOperationMenuCaption);
  N6 = NewItem(N1, QStringLiteral("N6"), forms::kEncryptCaption);
  // Both encrypt items start disabled and change only through SetEncryptEnabled and
  // SetSealedEncryptEnabled.
  N6->setEnabled(false);
  SealedEncrypt = NewItem(N1, QStringLiteral("SealedEncrypt"), forms::kSealedEncryptCaption);
  SealedEncrypt->setEnabled(false);
  N7 = NewItem(N1, QStringLiteral("N7"), forms::kDecryptCaption);
  N2 = NewMenu(menuBar(), QStringLiteral("N2"), forms::kAboutMenuCaption);
  N8 = NewItem(N2, QStringLiteral("N8"), forms::kAuthorCaption);
}

void TForm1::FormCreate(ApplicationObject& application) {
  // Lives on this stack, so it serves the logic only during the call below.
  StartUpOnWidgets startUp(application, *Label1);
  logic_->FormCreate(startUp);

  // The size must be settled before the window is placed by it.
  adjustSize();
  const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
  PlaceWhollyOnScreen(*this, workArea, workArea);
}

QWidget* TForm1::Control(forms::layout::form1::Control control) const {
  switch (control) {
    case layout::Control::Memo2:
      return Memo2;
    case layout::Control::Memo1:
      return Memo1;
  }
  // Reached only by a value without a case above. LayOut hands the result straight to setTabOrder,
  // so a control added to kTabOrder needs its case here.
  return nullptr;
}

bool TForm1::SourceIsEmpty() {
  return Memo1->isEmpty();
}

void TForm1::SetSourceReadOnly(bool readOnly) {
  Memo1->setReadOnly(readOnly);
}

void TForm1::SetEncryptEnabled(bool enabled) {
  N6->setEnabled(enabled);
}

void TForm1::SetSealedEncryptEnabled(bool enabled) {
  SealedEncrypt->setEnabled(enabled);
}

std::optional<seal::SecretBytes> TForm1::AskPassphrase(forms::PassphraseBoxKind kind) {
  return PassphraseBox::Ask(kind, this);
}

void TForm1::ShowCommandBox(const std::u16string& text) {
  MessageBox::Command(FromU16(text), this);
}

void TForm1::ShowFolderChooser() {
  // The window holds no chooser; whoever is connected to the signal shows it.
  emit FolderChooserWanted();
}

void TForm1::ShowAboutBox(const std::u16string& caption, const std::u16string& text) {
  MessageBox::About(FromU16(caption), FromU16(text));
}

void TForm1::CloseWindow() {
  // Leads to closeEvent, so a close asked for by the logic takes the same path as the title-bar
  // button.
  close();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Comes before Closed is emitted, so the logic has finished its closing work when the receivers
  // end the program.
  logic_->FormClose();
  event->accept();
  emit Closed();
}

}  // namespace yanzhou::ui
