/*
 * Turns a key and the modifiers held with it into the memo's command by searching one constant
 * table. Each row pairs an exact key and modifier set with a command built by one of three small
 * helpers, and the lookup hands back a copy of the matching row's command. Nothing is stored
 * between calls, so the answer depends on the two arguments alone.
 */
#include "forms/memo_keys.h"

namespace yanzhou::forms {
namespace {

// The modifiers are the whole set that must be held, joined by or: kShift | kControl is 1 | 2 = 3.
struct KeyBinding {
  MemoKey key;
  MemoModifiers modifiers;
  MemoCommand command;
};

// Constexpr, like the two helpers below, because the constexpr table can only be built from
// constant expressions.
constexpr MemoCommand Moving(MemoMove move) {
  return {MemoAction::Move, move};
}
constexpr MemoCommand Selecting(MemoMove move) {
  return {MemoAction::Select, move};
}
// The move keeps its default, NextCharacter. MemoCommand's equality compares that field too, so a
// command built elsewhere for the same action must leave it alone to be equal.
constexpr MemoCommand Doing(MemoAction action) {
  return {action};
}

// The keys of a plain text box on both desktops: the arrows, Home, End and the page keys move,
// with Shift they select, with Ctrl they go by words or to the text's ends; the clipboard is on
// Ctrl+X, C, V and on Shift+Delete, Ctrl+Insert, Shift+Insert; undo on Ctrl+Z and Alt+Backspace,
// redo on Ctrl+Y and Ctrl+Shift+Z.
constexpr KeyBinding kBindings[] = {
    {MemoKey::Left, kNoModifier, Moving(MemoMove::PreviousCharacter)},
    {MemoKey::Right, kNoModifier, Moving(MemoMove::NextCharacter)},
    {MemoKey::Left, kControl, Moving(MemoMove::PreviousWord)},
    {MemoKey::Right, kControl, Moving(MemoMove::NextWord)},
    {MemoKey::Up, kNoModifier, Moving(MemoMove::PreviousLine)},
    {MemoKey::Down, kNoModifier, Moving(MemoMove::NextLine)},
    {MemoKey::Home, kNoModifier, Moving(MemoMove::LineStart)},
    {MemoKey::End, kNoModifier, Moving(MemoMove::LineEnd)},
    {MemoKey::Home, kControl, Moving(MemoMove::TextStart)},
    {MemoKey::End, kControl, Moving(MemoMove::TextEnd)},
    {MemoKey::PageUp, kNoModifier, Moving(MemoMove::PreviousPage)},
    {MemoKey::PageDown, kNoModifier, Moving(MemoMove::NextPage)},

    {MemoKey::Left, kShift, Selecting(MemoMove::PreviousCharacter)},
    {MemoKey::Right, kShift, Selecting(MemoMove::NextCharacter)},
    {MemoKey::Left, kShift | kControl, Selecting(MemoMove::PreviousWord)},
    {MemoKey::Right, kShift | kControl, Selecting(MemoMove::NextWord)},
    {MemoKey::Up, kShift, Selecting(MemoMove::PreviousLine)},
    {MemoKey::Down, kShift, Selecting(MemoMove::NextLine)},
    {MemoKey::Home, kShift, Selecting(MemoMove::LineStart)},
    {MemoKey::End, kShift, Selecting(MemoMove::LineEnd)},
    {MemoKey::Home, kShift | kControl, Selecting(MemoMove::TextStart)},
    {MemoKey::End, kShift | kControl, Selecting(MemoMove::TextEnd)},
    {MemoKey::PageUp, kShift, Selecting(MemoMove::PreviousPage)},
    {MemoKey::PageDown, kShift, Selecting(MemoMove::NextPage)},

    {MemoKey::Backspace, kNoModifier, Doing(MemoAction::DeleteBackward)},
    {MemoKey::Backspace, kShift, Doing(MemoAction::DeleteBackward)},
    {MemoKey::Delete, kNoModifier, Doing(MemoAction::DeleteForward)},
    {MemoKey::Backspace, kControl, Doing(MemoAction::DeleteWordBackward)},
    {MemoKey::Delete, kControl, Doing(MemoAction::DeleteWordForward)},
    {MemoKey::Enter, kNoModifier, Doing(MemoAction::NewLine)},
    {MemoKey::Enter, kShift, Doing(MemoAction::NewLine)},

    {MemoKey::X, kControl, Doing(MemoAction::Cut)},
    {MemoKey::C, kControl, Doing(MemoAction::Copy)},
    {MemoKey::V, kControl, Doing(MemoAction::Paste)},
    {MemoKey::Delete, kShift, Doing(MemoAction::Cut)},
    {MemoKey::Insert, kControl, Doing(MemoAction::Copy)},
    {MemoKey::Insert, kShift, Doing(MemoAction::Paste)},
    {MemoKey::Z, kControl, Doing(MemoAction::Undo)},
    {MemoKey::Backspace, kAlt, Doing(MemoAction::Undo)},
    {MemoKey::Y, kControl, Doing(MemoAction::Redo)},
    {MemoKey::Z, kShift | kControl, Doing(MemoAction::Redo)},
    {MemoKey::A, kControl, Doing(MemoAction::SelectAll)},
};

}  // namespace

// Takes the first row that fits, so a second row for the same key and modifiers would have no
// effect.
std::optional<MemoCommand> CommandForKey(MemoKey key, MemoModifiers modifiers) {
  for (const KeyBinding& binding : kBindings) {
    // The modifiers are compared whole, not tested bit by bit: otherwise Ctrl+Shift+Z (3) would
    // stop at the earlier Ctrl+Z row (2) and undo instead of redo.
    if (binding.key == key && binding.modifiers == modifiers) return binding.command;
  }
  return std::nullopt;
}

}  // namespace yanzhou::forms
