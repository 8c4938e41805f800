#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

namespace yanzhou::ui {

// Windows that start-up makes for the application rather than for a window, such as the
// picture window: they stay until the program ends.
class ApplicationObject {
 public:
  QWidget& Own(std::unique_ptr<QWidget> widget);
  // The owned window with this object name, if any.
  QWidget* Owned(const QString& name) const;

 private:
  std::vector<std::unique_ptr<QWidget>> widgets_;
};

}  // namespace yanzhou::ui
