/*
 * Follows a finger over a dock list and turns its position into row crossings and drawing values.
 * Presses, moves and scrolls all feed one tracker, and a reported crossing gives a tick and then a
 * signal. The finger can outlive the press: up() forgets it only when the lens is already at 0,
 * otherwise it stays for the lens to shrink around until lensClosed().
 */
#include "features/menu/presentation/category_dock_state.h"

namespace vel {

CategoryDockState::CategoryDockState(QObject* parent) : QObject(parent) {}

void CategoryDockState::setStride(double s) {
  if (s == stride_) return;
  stride_ = s;
  emit strideChanged();
}

void CategoryDockState::setLens(double v) {
  if (v == lens_) return;
  lens_ = v;
  emit lensChanged();
}

bool CategoryDockState::reduceMotion() const { return feedback_ && feedback_->reduceMotion(); }

void CategoryDockState::setFeedback(NavFeedback* feedback) {
  if (feedback == feedback_) return;
  feedback_ = feedback;
  emit feedbackChanged();
}

void CategoryDockState::setFinger(std::optional<double> f) {
  if (f == finger_) return;
  finger_ = f;
  emit fingerChanged();
}

void CategoryDockState::track(double y, double offset) {
  if (tracker_.track(y, offset, stride_)) {
    if (feedback_) feedback_->tick();
    emit rowCrossed(tracker_.row());
  }
}

void CategoryDockState::down(double y, double offset) {
  tracker_.reset();
  lastY_ = y;
  setFinger(y);
  track(y, offset);
  // A second down during a press moves the finger and restarts tracking but does not announce the
  // press again.
  if (!pressed_) {
    pressed_ = true;
    emit pressedChanged();
  }
}

void CategoryDockState::move(double y, double offset) {
  if (!pressed_) return;
  lastY_ = y;
  setFinger(y);
  track(y, offset);
}

void CategoryDockState::up() {
  tracker_.reset();
  if (pressed_) {
    pressed_ = false;
    emit pressedChanged();
  }
  // With no lens to run down the finger goes at once.
  if (lens_ <= 0) setFinger(std::nullopt);
}

void CategoryDockState::scrolled(double offset) {
  // The rows move while the finger stays, so the last y is replayed with the new offset. finger_
  // itself does not change and is not signalled.
  if (pressed_ && finger_) track(lastY_, offset);
}

void CategoryDockState::lensClosed() {
  // A new press may start while the lens is still running down; without the pressed_ test its
  // finger would be erased.
  if (!pressed_ && lens_ <= 0) setFinger(std::nullopt);
}

// Finger and lens come in as arguments because a QML binding does not notice members read inside a
// C++ method. Passing the properties makes the binding run again when they change.
double CategoryDockState::scaleOf(int row, double extent, double maxScale, double offset, bool hasFinger,
                                  double finger, double lens) const {
  return dockItemLook(row, stride_, extent, maxScale, offset, hasFinger ? std::optional<double>(finger) : std::nullopt,
                      lens)
      .scale;
}

double CategoryDockState::shiftOf(int row, double extent, double maxScale, double offset, bool hasFinger,
                                  double finger, double lens) const {
  return dockItemLook(row, stride_, extent, maxScale, offset, hasFinger ? std::optional<double>(finger) : std::nullopt,
                      lens)
      .shift;
}

}  // namespace vel
