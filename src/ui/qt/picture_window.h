#pragma once

#include <QString>
#include <optional>

class QLabel;
class QWidget;

namespace yanzhou::ui {

class ApplicationObject;

// The borderless picture window `customform1`, 320 × 240, centred on the screen and shown.
QWidget& ShowPictureWindow(ApplicationObject& application);

// The picture control `img1`, filling the window and stretching its picture.
QLabel& AddPictureControl(QWidget& customform1);

// Loads a picture file into the control; on failure, the platform's reason.
std::optional<QString> LoadPicture(QLabel& img1, const QString& path);

}  // namespace yanzhou::ui
