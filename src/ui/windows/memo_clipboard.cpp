/*
 * Puts UTF-16 text on the system clipboard and reads it back. Two guards tie the memory lock and
 * the open clipboard to a scope, so early returns release both. Ownership differs by direction: a
 * block written here belongs to the system once SetClipboardData succeeds, while a block read here
 * stays the clipboard's and is copied, not freed.
 */
#include "ui/windows/memo_clipboard.h"

#include <algorithm>

namespace yanzhou::ui {
namespace {

// A global memory block, locked for as long as this lives.
class LockedGlobal {
 public:
  explicit LockedGlobal(HGLOBAL memory) : memory_(memory), data_(GlobalLock(memory)) {}
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;
  ~LockedGlobal() {
    if (data_ != nullptr) GlobalUnlock(memory_);
  }
  void* Data() const { return data_; }

 private:
  HGLOBAL memory_;
  void* data_;
};

// The clipboard, open while this lives.
class OpenClipboardFor {
 public:
  explicit OpenClipboardFor(HWND window) : open_(OpenClipboard(window) != FALSE) {}
  OpenClipboardFor(const OpenClipboardFor&) = delete;
  OpenClipboardFor& operator=(const OpenClipboardFor&) = delete;
  ~OpenClipboardFor() {
    if (open_) CloseClipboard();
  }
  bool IsOpen() const { return open_; }

 private:
  bool open_;
};

}  // namespace

bool PutOnClipboard(HWND owner, std::u16string_view text) {
  // The clipboard requires movable memory; the extra unit holds the terminating zero.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  if (memory == nullptr) return false;
  {
    // This inner scope ends the lock before the block is handed to the clipboard.
    const LockedGlobal locked(memory);
    if (locked.Data() == nullptr) {
      GlobalFree(memory);
      return false;
    }
    auto* units = static_cast<char16_t*>(locked.Data());
    std::copy(text.begin(), text.end(), units);
    units[text.size()] = u'\0';
  }
  const OpenClipboardFor clipboard(owner);
  if (!clipboard.IsOpen() || !EmptyClipboard() ||
      SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
    GlobalFree(memory);  // the clipboard took no ownership
    return false;
  }
  return true;
}

std::optional<std::u16string> TextOnClipboard(HWND owner) {
  const OpenClipboardFor clipboard(owner);
  if (!clipboard.IsOpen()) return std::nullopt;
  HANDLE memory = GetClipboardData(CF_UNICODETEXT);
  if (memory == nullptr) return std::nullopt;
  // Declared after the clipboard guard, so it unlocks the block before the clipboard closes.
  const LockedGlobal locked(memory);
  const auto* units = static_cast<const char16_t*>(locked.Data());
  if (units == nullptr) return std::nullopt;
  // The block may be larger than its text, so the text ends at the first zero, or at the block's
  // end if there is none.
  const std::size_t capacity = GlobalSize(memory) / sizeof(char16_t);
  return std::u16string(units, std::find(units, units + capacity, u'\0'));
}

bool ClipboardHasText() {
  return IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
}

}  // namespace yanzhou::ui
