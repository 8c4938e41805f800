#pragma once

namespace yanzhou::ui {

class Memo;

// Makes every memo a text element for screen readers (AT-SPI on Linux): role text, named by
// the label whose buddy it is, its text, caret and selection readable and settable, its text
// editable through the editor. Installed once, by the first memo made.
void InstallMemoAccessibility();

// The box became read-only or editable again.
void NotifyReadOnlyChanged(Memo& memo);

}  // namespace yanzhou::ui
