/*
 * Keeps the position inside the range by sending each change through SetPosition, because
 * QProgressBar ignores a value out of range.
 */
#include "ui/qt/progress_bar.h"

#include <QStyleOptionProgressBar>
#include <algorithm>

namespace yanzhou::ui {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
  setTextVisible(false);
}

void ProgressBar::SetMaximum(int maximum) {
  // Read before the range changes. A bar that was never set reports a value below its minimum,
  // which counts as the minimum here.
  const int kept = std::max(value(), minimum());
  setMaximum(std::max(maximum, minimum()));
  SetPosition(kept);
}

void ProgressBar::SetPosition(int position) {
  setValue(std::clamp(position, minimum(), maximum()));
}

void ProgressBar::Advance(int steps) {
  // Summed in a wider type so that a large step cannot overflow: 90 plus 20 gives 110, cut to a
  // maximum of 100.
  const long long target = static_cast<long long>(std::max(value(), minimum())) + steps;
  SetPosition(static_cast<int>(std::min<long long>(target, maximum())));
}

void ProgressBar::initStyleOption(QStyleOptionProgressBar* option) const {
  QProgressBar::initStyleOption(option);
  // Only the drawn option changes, 0 to 0 being painted as 0 of 1; the bar's own range stays.
  if (option->minimum == option->maximum) {
    option->maximum = option->minimum + 1;
    option->progress = option->minimum;
  }
}

}  // namespace yanzhou::ui
