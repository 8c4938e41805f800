#include "ui/qt/form1.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <exception>

#include "encryption/encryption_thread.h"
#include "platform/paths.h"
#include "ui/qt/form_font.h"
#include "ui/qt/memo_text.h"
#include "ui/qt/message_box.h"
#include "ui/qt/picture_window.h"

namespace yanzhou::ui {
namespace {

// The memos never wrap and show no scroll bars.
Memo* NewMemo(QWidget* parent, const QString& name, QRect geometry) {
  auto* memo = new Memo(parent);
  memo->setObjectName(name);
  memo->setGeometry(geometry);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return memo;
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text, QPoint at) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->move(at);
  label->adjustSize();
  return label;
}

QAction* NewItem(QMenu* menu, const QString& name, const QString& caption) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  return item;
}

}  // namespace

TForm1::TForm1(ApplicationObject& application) {
  LayOut();
  BuildMenu();
  operations_ = MainThreadOperations::Create({Memo1, Memo2, ProgressBar1, Label1});
  FormCreate(application);
}

TForm1::~TForm1() {
  operations_->Release();
  locks_.reset();  // workers that still run hold their own share
}

// A fixed 816 × 468 client area; the controls sit where the layout puts them, later ones
// drawn over earlier ones.
void TForm1::LayOut() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("砚舟加解密工具v1.0"));
  setWindowIcon(QIcon(QStringLiteral(":/assets/icon.png")));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(FormFont());

  auto* client = new QWidget(this);
  client->setFixedSize(816, 468);
  setCentralWidget(client);

  Image1 = new QLabel(client);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(-16, -16, 841, 476);
  Image1->setScaledContents(true);
  Image1->setPixmap(QPixmap(QStringLiteral(":/assets/background.jpg")));
  Label1 = NewLabel(client, QStringLiteral("Label1"), QStringLiteral("Label1"), {120, 392});
  Label2 = NewLabel(client, QStringLiteral("Label2"), QStringLiteral("源串"), {168, 56});
  Label3 = NewLabel(client, QStringLiteral("Label3"), QStringLiteral("解密串"), {552, 56});
  ProgressBar1 = new ProgressBar(client);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(0, 435, 889, 33);
  ProgressBar1->setRange(0, 20983);
  ProgressBar1->setValue(0);
  Memo2 = NewMemo(client, QStringLiteral("Memo2"), {456, 96, 257, 249});
  Memo1 = NewMemo(client, QStringLiteral("Memo1"), {80, 96, 257, 249});
  setTabOrder(Memo2, Memo1);
  connect(Memo1, &Memo::textChanged, this, &TForm1::Memo1Change);

  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm1::BuildMenu() {
  wen1 = menuBar()->addMenu(QStringLiteral("文件"));
  wen1->setObjectName(QStringLiteral("wen1"));
  N5 = NewItem(wen1, QStringLiteral("N5"), QStringLiteral("关闭软件"));
  N1 = menuBar()->addMenu(QStringLiteral("操作"));
  N1->setObjectName(QStringLiteral("N1"));
  N6 = NewItem(N1, QStringLiteral("N6"), QStringLiteral("加密"));
  N6->setEnabled(false);
  N7 = NewItem(N1, QStringLiteral("N7"), QStringLiteral("解密"));
  N2 = menuBar()->addMenu(QStringLiteral("关于"));
  N2->setObjectName(QStringLiteral("N2"));
  N8 = NewItem(N2, QStringLiteral("N8"), QStringLiteral("作者"));

  connect(N5, &QAction::triggered, this, &TForm1::N5Click);
  connect(N6, &QAction::triggered, this, &TForm1::N6Click);
  connect(N7, &QAction::triggered, this, &TForm1::N7Click);
  connect(N8, &QAction::triggered, this, &TForm1::N8Click);
}

// The locks first, so they exist whatever fails later. A picture that cannot be loaded is
// reported, and start-up goes on: without the workspace check encryption would be refused.
void TForm1::FormCreate(ApplicationObject& application) {
  locks_ = std::make_shared<EncryptionLocks>();
  QWidget& customform1 = ShowPictureWindow(application);
  try {
    const std::string currentDir = platform::CurrentDirectory();
    QLabel& img1 = AddPictureControl(customform1);
    const QString picture =
        FromPath(platform::JoinPath(platform::JoinPath(currentDir, "picture"), "hy.bmp"));
    if (const std::optional<QString> failure = LoadPicture(img1, picture)) {
      MessageBox::Error(QStringLiteral("Cannot open file \"%1\". %2").arg(picture, *failure));
    }
    customform1.repaint();
    const TempDirOutcome workspace = CreateTempDir(currentDir);
    Label1->setText(FromU16(workspace.status));
    Label1->adjustSize();
    workspace_ = workspace.workspace;
  } catch (const std::exception& error) {
    MessageBox::Error(QString::fromLocal8Bit(error.what()));
  }

  adjustSize();
  move(QGuiApplication::primaryScreen()->availableGeometry().center() - rect().center());
}

void TForm1::Memo1Change() {
  N6->setEnabled(!Memo1->isEmpty());
}

void TForm1::N5Click() {
  close();
}

// Starts an encryption and returns at once; the worker reads the text itself.
void TForm1::N6Click() {
  const bool ready = workspace_ != nullptr && workspace_->Sucess;
  const QString text = MemoText(*Memo1);
  if (!ready) {
    MessageBox::Command(QStringLiteral("加密临时文件夹创建失败"));
  } else if (!text.isEmpty()) {
    Memo1->setReadOnly(true);
    TMyThread::Create({operations_, locks_, workspace_});
  } else {
    MessageBox::Command(QStringLiteral("请输入待加密字符串"));
  }
}

void TForm1::N7Click() {
  emit FolderChooserWanted();
}

void TForm1::N8Click() {
  MessageBox::About(QStringLiteral("关于砚舟"),
                    QStringLiteral("作者是一名喜欢在业余时间为自己和朋友写些小工具的程序员。"));
}

void TForm1::closeEvent(QCloseEvent* event) {
  workspace_.reset();  // running workers keep their own share
  event->accept();
  emit Closed();
}

}  // namespace yanzhou::ui
