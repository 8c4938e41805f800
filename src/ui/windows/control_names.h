#pragma once

#include <windows.h>

#include <string>

namespace yanzhou::ui {

// The annotation service and the name property it sets, spelled out here: the compiler's
// import libraries do not all carry them.
inline constexpr CLSID kAccPropServices = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
inline constexpr IID kIAccPropServices = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
inline constexpr GUID kNameProperty = {
    0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};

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
