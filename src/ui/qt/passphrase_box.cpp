#include "ui/qt/passphrase_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "forms/form_texts.h"
#include "ui/qt/form_font.h"
#include "ui/qt/qt_strings.h"

namespace yanzhou::ui {
namespace {

// The hook made last, or null. When it goes, an older one that still exists does not come back
// into use.
PassphraseBoxTestHook* activeHook = nullptr;

constexpr int kFieldWidth = 200;

QLineEdit* NewField(QWidget* parent, const QString& name) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setEchoMode(QLineEdit::Password);
  field->setMinimumWidth(kFieldWidth);
  // The field's text is no business of an input method's dictionary.
  field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  return field;
}

QLabel* NewLabel(QWidget* parent, std::u16string_view text, QLineEdit* field) {
  auto* label = new QLabel(FromU16(text), parent);
  label->setBuddy(field);  // a screen reader names the field after its label
  return label;
}

}  // namespace

PassphraseBox::PassphraseBox(forms::PassphraseBoxKind kind, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      kind_(kind) {
  // Comes first, since it creates the buttons connected below and the fields that ClearFields
  // empties.
  LayOut(forms::PassphraseBoxTextsOf(kind));
  connect(OkButton, &QPushButton::clicked, this, &PassphraseBox::Take);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Escape and the title bar's close button also end in rejected, so this covers more than the
  // Cancel button.
  connect(this, &QDialog::rejected, this, &PassphraseBox::ClearFields);
}

PassphraseBox::~PassphraseBox() {
  // The fields are child widgets, deleted by the base class only after this body, so they can
  // still be reached here.
  ClearFields();
}

void PassphraseBox::LayOut(const forms::PassphraseBoxTexts& texts) {
  setObjectName(QStringLiteral("PassphraseBox"));
  setWindowTitle(FromU16(texts.caption));
  setFont(FormFont());

  auto* fields = new QGridLayout;
  PassphraseEdit = NewField(this, QStringLiteral("PassphraseEdit"));
  fields->addWidget(NewLabel(this, texts.passphraseLabel, PassphraseEdit), 0, 0);
  fields->addWidget(PassphraseEdit, 0, 1);
  // Only a kind with a second label gets AgainEdit, hence the null tests in Take and ClearFields.
  if (!texts.againLabel.empty()) {
    AgainEdit = NewField(this, QStringLiteral("AgainEdit"));
    fields->addWidget(NewLabel(this, texts.againLabel, AgainEdit), 1, 0);
    fields->addWidget(AgainEdit, 1, 1);
  }
  MessageLabel = new QLabel(this);
  MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
  MessageLabel->setTextFormat(Qt::PlainText);
  MessageLabel->setStyleSheet(QStringLiteral("color: #b00000"));
  // Room for a message from the start, so that the box does not grow under the user's eyes.
  MessageLabel->setMinimumHeight(MessageLabel->fontMetrics().height());

  OkButton = new QPushButton(FromU16(forms::kOkCaption), this);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setDefault(true);
  CancelButton = new QPushButton(FromU16(forms::kCancelCaption), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);

  auto* box = new QVBoxLayout(this);
  box->addLayout(fields);
  box->addWidget(MessageLabel);
  box->addLayout(buttons);
  // Holds the box at its layout's size hint, so the user cannot resize it.
  box->setSizeConstraint(QLayout::SetFixedSize);
  PassphraseEdit->setFocus();
}

void PassphraseBox::Take() {
  const forms::WipedText passphrase(ToU16(PassphraseEdit->text()));
  const forms::WipedText again(AgainEdit != nullptr ? ToU16(AgainEdit->text()) : u"");
  forms::PassphraseTaking taking = forms::TakePassphrase(kind_, passphrase.View(), again.View());
  if (taking.refusal) {
    QLineEdit* field =
        taking.refusal->field == forms::PassphraseField::Again ? AgainEdit : PassphraseEdit;
    const QString refusal = FromU16(taking.refusal->text);
    MessageLabel->setText(refusal);
    // A screen reader hears the refusal as the description of the field the keyboard goes to,
    // as a form's error message describes its field: said as the field takes the focus, and
    // said on its change where the field had the focus already.
    PassphraseEdit->setAccessibleDescription(field == PassphraseEdit ? refusal : QString());
    if (AgainEdit != nullptr)
      AgainEdit->setAccessibleDescription(field == AgainEdit ? refusal : QString());
    field->clear();
    field->setFocus();
    return;
  }
  taken_ = std::move(taking.passphrase);
  ClearFields();
  accept();
}

void PassphraseBox::ClearFields() {
  PassphraseEdit->clear();
  if (AgainEdit != nullptr) AgainEdit->clear();
}

std::optional<seal::SecretBytes> PassphraseBox::Ask(forms::PassphraseBoxKind kind, QWidget* owner) {
  PassphraseBox box(kind, owner);
  box.setWindowModality(Qt::ApplicationModal);
  // The size must be settled before the box is centred by it. With the owner's centre at (500,
  // 400), a box of 300 by 200 has its own centre at (149, 99) and goes to (351, 301).
  box.adjustSize();
  if (owner != nullptr) box.move(owner->geometry().center() - box.rect().center());
  // Once it is on the screen the box takes the keyboard, in its first field, also from a
  // window whose button still held it.
  QTimer::singleShot(0, &box, [&box] {
    box.activateWindow();
    box.PassphraseEdit->setFocus(Qt::ActiveWindowFocusReason);
    // Runs inside exec's loop, so a hook can fill in the fields and press a button here, and exec
    // then returns.
    PassphraseBoxTestHook::Opened(box);
  });
  // Cancelling gives nullopt, which the caller can tell from a passphrase that was taken.
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return std::move(box.taken_);
}

PassphraseBoxTestHook::PassphraseBoxTestHook(std::function<void(PassphraseBox&)> opened)
    : opened_(std::move(opened)) {
  activeHook = this;
}

// A hook that a newer one replaced leaves that one in place.
PassphraseBoxTestHook::~PassphraseBoxTestHook() {
  if (activeHook == this) activeHook = nullptr;
}

void PassphraseBoxTestHook::Opened(PassphraseBox& box) {
  if (activeHook != nullptr && activeHook->opened_) activeHook->opened_(box);
}

}  // namespace yanzhou::ui
