#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "forms/form_layout.h"

namespace yanzhou::ui {

// The forms' font at its pixel height. Where Tahoma is missing the system's fallback takes its
// place, and CJK text comes from a CJK font.
inline QFont FormFont() {
  const std::u16string_view face = forms::layout::kFontFace;
  QFont font(QString::fromUtf16(face.data(), static_cast<qsizetype>(face.size())));
  font.setPixelSize(forms::layout::kFontPixelHeight);
  return font;
}

// The layout's places as Qt takes them: the forms are laid out in pixels one to one.
inline QRect ToQRect(forms::layout::Rect rect) {
  return {rect.left, rect.top, rect.width, rect.height};
}

inline QPoint ToQPoint(forms::layout::Point point) {
  return {point.left, point.top};
}

inline QSize ToQSize(forms::layout::Size size) {
  return {size.width, size.height};
}

}  // namespace yanzhou::ui
