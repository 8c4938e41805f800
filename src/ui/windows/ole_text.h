#pragma once

#include <ole2.h>

#include <string>

namespace yanzhou::ui {

// A text offered to a drop, as Unicode text: what a drag out of a memo carries.
IDataObject* NewTextData(std::wstring text);

// Sees the drag through as the mouse and Esc say: dropped when the left button is let go,
// cancelled by Esc.
IDropSource* NewDropSource();

// The Unicode text a dragged object carries, if it carries text.
bool CarriesText(IDataObject* data);
std::wstring TextOf(IDataObject* data);

}  // namespace yanzhou::ui
