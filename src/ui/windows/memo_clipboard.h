#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace yanzhou::ui {

// The clipboard's Unicode text for the memo: put there whole, or taken up to its first zero
// and never past the memory that holds it.
bool PutOnClipboard(HWND owner, std::u16string_view text);
std::optional<std::u16string> TextOnClipboard(HWND owner);
bool ClipboardHasText();

}  // namespace yanzhou::ui
