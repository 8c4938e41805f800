#pragma once

#include <windows.h>

#include <string>

namespace yanzhou::ui {

// Gives a control that has no label on the screen a name for screen readers. The system's
// proxies name a control after the static label just before it among its siblings, visible
// or not; so a hidden label with the name is made and put there, which every reader and
// every Windows version understands. Where the system takes annotations, the name is also
// set on the control itself, which outranks anything a reader would work out. The label is
// returned, so that a window that reorders its controls can keep it in front of its control.
HWND NameForReaders(HWND control, const std::wstring& name);

// Puts `label` in front of `control` among their siblings, where it names the control.
void PutLabelBefore(HWND label, HWND control);

// The static label just before a control among its siblings, or null: what names the control.
HWND LabelBefore(HWND control);

}  // namespace yanzhou::ui
