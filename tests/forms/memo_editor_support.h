#pragma once

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "forms/memo_editor.h"
#include "forms/memo_keys.h"

namespace yanzhou::forms::testing {

// Widths that make places easy to count: a Latin character is 5 wide, a Chinese one (and any
// character past the basic plane) 10, and a line 10 high. It counts what it is asked.
class FakeSurface final : public MemoSurface {
 public:
  double LineHeight() const override { return 10; }
  double CharacterWidth(char32_t character) override {
    ++measured;
    return character >= 0x2E80 ? 10 : 5;
  }
  void MeasureCharacters(std::span<const char32_t> characters, std::span<double> widths) override {
    ++batches;
    MemoSurface::MeasureCharacters(characters, widths);
  }

  int measured = 0;
  int batches = 0;
};

// The classes of the characters the tests use: ASCII letters, digits and '_', accented Latin
// letters and Chinese characters are word characters; U+0300..U+036F are combining marks.
class FakeClasses final : public MemoCharacterClasses {
 public:
  CharacterClass ClassOf(char32_t character) const override {
    if (character == U' ' || character == U'\t' || character == 0x3000) {
      return CharacterClass::Space;
    }
    if (character >= 0x300 && character <= 0x36F) return CharacterClass::Mark;
    const bool ascii = (character >= U'a' && character <= U'z') ||
                       (character >= U'A' && character <= U'Z') ||
                       (character >= U'0' && character <= U'9') || character == U'_';
    const bool latin = character >= 0xC0 && character <= 0x24F;
    const bool chinese = (character >= 0x3400 && character <= 0x9FFF) || character >= 0x20000;
    return ascii || latin || chinese ? CharacterClass::Word : CharacterClass::Other;
  }
};

// A key with exactly these modifiers held.
struct Stroke {
  MemoKey key;
  MemoModifiers modifiers = kNoModifier;
};

// A key, or text typed.
using Step = std::variant<Stroke, std::u16string>;

// A memo driven as a front end drives it: keys through the key table, typed text, and a
// clipboard of its own for Cut, Copy and Paste. Its text area is 100 wide and 50 high unless
// told otherwise: twenty Latin characters, five lines.
class MemoBox {
 public:
  explicit MemoBox(MemoConventions conventions = kQtConventions, double width = 100,
                   double height = 50)
      : editor(surface, classes, conventions) {
    editor.SetViewSize(width, height);
  }

  void Do(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      if (const auto* typed = std::get_if<std::u16string>(&step)) {
        editor.Type(*typed);
      } else {
        Press(std::get<Stroke>(step));
      }
    }
  }

  void Press(Stroke stroke) {
    const std::optional<MemoCommand> command = CommandForKey(stroke.key, stroke.modifiers);
    ASSERT_TRUE(command.has_value());
    switch (command->action) {
      case MemoAction::Copy:
        if (editor.HasSelection()) clipboard = editor.SelectedText();
        break;
      case MemoAction::Cut:
        if (editor.IsReadOnly() || !editor.HasSelection()) break;
        clipboard = editor.SelectedText();
        editor.DeleteSelection();
        break;
      case MemoAction::Paste:
        editor.Paste(clipboard);
        break;
      default:
        editor.Run(*command);
        break;
    }
  }

  std::u16string Text() const { return editor.Document().Text(); }

  FakeSurface surface;
  FakeClasses classes;
  MemoEditor editor;
  std::u16string clipboard;
};

// Lines of text: "line 0\n" and on, `count` of them and an empty last line.
inline std::u16string NumberedLines(int count) {
  std::u16string text;
  for (int line = 0; line < count; ++line) {
    for (const char each : "line " + std::to_string(line) + "\n")
      text += static_cast<char16_t>(each);
  }
  return text;
}

}  // namespace yanzhou::forms::testing
