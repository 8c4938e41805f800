// The memo's text as lines, and its edit history.
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "ui/qt/memo_document.h"
#include "ui_test_support.h"

namespace yanzhou::ui::testing {
namespace {

// Tests the memo's text model by itself, without a widget. SetText and Replace bring in text with
// all kinds of line breaks, and the tests then compare the stored text, the line positions and the
// selections that edits and undo return. Positions count QString units from the start of the text,
// with each break taking up one.
struct LinesCase {
  QString given;
  QString kept;
  std::vector<QString> lines;
};

// LineEnd lies before the break, so the returned text does not contain it.
QString Line(const MemoDocument& document, qsizetype line) {
  const qsizetype start = document.LineStart(line);
  return document.Text().mid(start, document.LineEnd(line) - start);
}

TEST(MemoDocumentTest, KeepsLinesApartByOneBreak) {
  // CRLF, a lone CR, U+2028 and U+2029 each become a single \n. An empty text still has one line,
  // and a break at the end opens an empty last one. Tab and no-break space stay as they are.
  const std::vector<LinesCase> cases{
      {QString(), QString(), {QString()}},
      {QStringLiteral("一"), QStringLiteral("一"), {QStringLiteral("一")}},
      {QStringLiteral("a\r\nb"),
       QStringLiteral("a\nb"),
       {QStringLiteral("a"), QStringLiteral("b")}},
      {QStringLiteral("a\rb\n"),
       QStringLiteral("a\nb\n"),
       {QStringLiteral("a"), QStringLiteral("b"), QString()}},
      {QStringLiteral("a\u2028b\u2029"),
       QStringLiteral("a\nb\n"),
       {QStringLiteral("a"), QStringLiteral("b"), QString()}},
      {QStringLiteral("\n\n"), QStringLiteral("\n\n"), {QString(), QString(), QString()}},
      {QStringLiteral("no\u00A0break\tx"),
       QStringLiteral("no\u00A0break\tx"),
       {QStringLiteral("no\u00A0break\tx")}},
  };
  for (const LinesCase& shape : cases) {
    MemoDocument document;
    document.SetText(shape.given);
    EXPECT_EQ(document.Text(), shape.kept);
    ASSERT_EQ(document.LineCount(), static_cast<qsizetype>(shape.lines.size()))
        << shape.kept.toStdString();
    for (qsizetype line = 0; line < document.LineCount(); ++line) {
      EXPECT_EQ(Line(document, line), shape.lines[static_cast<std::size_t>(line)]);
      for (qsizetype at = document.LineStart(line); at <= document.LineEnd(line); ++at) {
        EXPECT_EQ(document.LineOf(at), line) << shape.kept.toStdString() << " at " << at;
      }
    }
  }
}

TEST(MemoDocumentTest, EditsKeepTheLinesAndCanBeUndone) {
  MemoDocument document;
  document.SetText(QStringLiteral("第一\n第二"));
  const MemoDocument::Selection after =
      document.Replace(1, 3, QStringLiteral("x\r\ny\nz"), MemoDocument::EditKind::Other);
  EXPECT_EQ(document.Text(), QStringLiteral("第x\ny\nz二"));
  // The inserted CRLF shrinks to one unit before counting: 1 + 5 = 6.
  EXPECT_EQ(after.caret, 6);
  EXPECT_EQ(document.LineCount(), 3);
  EXPECT_EQ(Line(document, 2), QStringLiteral("z二"));

  const MemoDocument::Selection undone = document.Undo();
  EXPECT_EQ(document.Text(), QStringLiteral("第一\n第二"));
  EXPECT_EQ(document.LineCount(), 2);
  // What came back is selected.
  EXPECT_EQ(undone.anchor, 1);
  // Start 1 plus the three units brought back.
  EXPECT_EQ(undone.caret, 4);
  document.Redo();
  EXPECT_EQ(document.Text(), QStringLiteral("第x\ny\nz二"));
  EXPECT_FALSE(document.CanRedo());
}

// Typed characters in a row are one step; a line break, a jump of the caret or another kind
// of edit starts the next one.
TEST(MemoDocumentTest, TypingMergesIntoOneStep) {
  MemoDocument document;
  using Kind = MemoDocument::EditKind;
  document.Replace(0, 0, QStringLiteral("a"), Kind::Typing);
  document.Replace(1, 0, QStringLiteral("b"), Kind::Typing);
  document.Replace(2, 0, QStringLiteral("\n"), Kind::Typing);
  document.Replace(3, 0, QStringLiteral("c"), Kind::Typing);
  document.Replace(0, 0, QStringLiteral("d"), Kind::Typing);
  document.Replace(5, 0, QStringLiteral("e"), Kind::Other);
  // Six edits make four steps: "ab", then the break together with "c", then "d" because the caret
  // jumped to 0, then "e" as another kind.
  const std::vector<QString> undone{QStringLiteral("dab\nc"), QStringLiteral("ab\nc"),
                                    QStringLiteral("ab"), QString()};
  for (const QString& text : undone) {
    document.Undo();
    EXPECT_EQ(document.Text(), text);
  }
  EXPECT_FALSE(document.CanUndo());
}

}  // namespace
}  // namespace yanzhou::ui::testing
