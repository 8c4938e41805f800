#pragma once

#include <QFont>

namespace yanzhou::ui {

// The forms' font: Tahoma, 11 pixels high (8 points at 96 pixels per inch). Where Tahoma is
// missing the system's fallback takes its place, and CJK text comes from a CJK font.
inline QFont FormFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  return font;
}

}  // namespace yanzhou::ui
