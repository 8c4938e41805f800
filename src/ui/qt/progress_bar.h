#pragma once

#include <QProgressBar>

namespace yanzhou::ui {

// A progress bar that behaves as the Windows one: a position beyond the range shows as the
// nearest end instead of being ignored, lowering the maximum brings the position down with
// it, and a range of 0 to 0 shows an empty bar rather than a busy animation.
class ProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit ProgressBar(QWidget* parent = nullptr);

  void SetMaximum(int maximum);
  void SetPosition(int position);
  void Advance(int steps);

 protected:
  void initStyleOption(QStyleOptionProgressBar* option) const override;
};

}  // namespace yanzhou::ui
