/*
 * Owns windows for as long as it lives; a look-up by object name gives the first one added, or
 * null.
 */
#include "ui/qt/application_object.h"

namespace yanzhou::ui {

QWidget& ApplicationObject::Own(std::unique_ptr<QWidget> widget) {
  widgets_.push_back(std::move(widget));
  return *widgets_.back();
}

QWidget* ApplicationObject::Owned(const QString& name) const {
  for (const auto& widget : widgets_) {
    if (widget->objectName() == name) return widget.get();
  }
  return nullptr;
}

}  // namespace yanzhou::ui
