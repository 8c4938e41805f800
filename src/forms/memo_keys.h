#pragma once

#include <optional>

namespace yanzhou::forms {

// The keys the memo acts on besides the characters typed, as each front end names them.
enum class MemoKey {
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  Backspace,
  Delete,
  Insert,
  Enter,
  A,
  C,
  V,
  X,
  Y,
  Z,
};

// Which of Shift, Ctrl and Alt are held: a sum of these.
enum MemoModifier : unsigned { kNoModifier = 0, kShift = 1, kControl = 2, kAlt = 4 };
using MemoModifiers = unsigned;

// Where a move takes the caret.
enum class MemoMove {
  PreviousCharacter,
  NextCharacter,
  PreviousWord,
  NextWord,
  LineStart,
  LineEnd,
  PreviousLine,
  NextLine,
  PreviousPage,
  NextPage,
  TextStart,
  TextEnd,
};

enum class MemoAction {
  Move,    // the caret moves and the selection goes
  Select,  // the caret moves and the selection's other end stays
  DeleteBackward,
  DeleteForward,
  DeleteWordBackward,
  DeleteWordForward,
  NewLine,
  Undo,
  Redo,
  Cut,
  Copy,
  Paste,
  SelectAll,
};

struct MemoCommand {
  MemoAction action;
  MemoMove move = MemoMove::NextCharacter;  // for Move and Select
  bool operator==(const MemoCommand&) const = default;
};

// The one key table of the memo on every desktop: what a key does with exactly these
// modifiers held, or nothing when the key is not the memo's.
std::optional<MemoCommand> CommandForKey(MemoKey key, MemoModifiers modifiers);

}  // namespace yanzhou::forms
