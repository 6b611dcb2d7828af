#pragma once
// The state of a dock list (the category rail's entries): the finger's
// position along the list while it is down, the lens value the view
// animates (up in 140 ms while a finger is down, down in 200 ms after), the
// row under the finger with a navigation tick for each row crossed, and how
// each entry is drawn under the lens. The lens and its ticks follow
// category_nav.h; the view only animates the value.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/widgets/keyboard/keyboard_presence.h"
#include "features/menu/domain/category_nav.h"

namespace vel {

class CategoryDockState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The row pitch (item extent plus gap).
  Q_PROPERTY(double stride READ stride WRITE setStride NOTIFY strideChanged)
  Q_PROPERTY(bool hasFinger READ hasFinger NOTIFY fingerChanged)
  Q_PROPERTY(double finger READ finger NOTIFY fingerChanged)
  // A finger is down (the lens runs up).
  Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)
  Q_PROPERTY(double lens READ lens WRITE setLens NOTIFY lensChanged)
  Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY feedbackChanged)
  // The till's navigation click the crossed rows tick (NavFeedback); without
  // one they tick nothing.
  Q_PROPERTY(vel::NavFeedback* feedback READ feedback WRITE setFeedback NOTIFY feedbackChanged)

 public:
  explicit CategoryDockState(QObject* parent = nullptr);

  double stride() const { return stride_; }
  void setStride(double s);
  bool hasFinger() const { return finger_.has_value(); }
  double finger() const { return finger_.value_or(0); }
  bool pressed() const { return pressed_; }
  double lens() const { return lens_; }
  void setLens(double v);
  bool reduceMotion() const;
  NavFeedback* feedback() const { return feedback_; }
  void setFeedback(NavFeedback* feedback);
  int trackedRow() const { return tracker_.row(); }

  // The pointer over the list, y from the list's top; offset its scroll.
  Q_INVOKABLE void down(double y, double offset);
  Q_INVOKABLE void move(double y, double offset);
  Q_INVOKABLE void up();
  // The list scrolled under a finger that is still down.
  Q_INVOKABLE void scrolled(double offset);
  // The lens finished running down: the finger is forgotten.
  Q_INVOKABLE void lensClosed();

  Q_INVOKABLE double scaleOf(int row, double extent, double maxScale, double offset, bool hasFinger, double finger,
                             double lens) const;
  Q_INVOKABLE double shiftOf(int row, double extent, double maxScale, double offset, bool hasFinger, double finger,
                             double lens) const;

 signals:
  void strideChanged();
  void fingerChanged();
  void pressedChanged();
  void lensChanged();
  void feedbackChanged();
  // A row was crossed (the view may show it; the tick is already given).
  void rowCrossed(int row);

 private:
  void track(double y, double offset);
  void setFinger(std::optional<double> f);

  double stride_ = 52;
  std::optional<double> finger_;
  double lastY_ = 0;
  bool pressed_ = false;
  double lens_ = 0;
  DockRowTracker tracker_;
  QPointer<NavFeedback> feedback_;
};

}  // namespace vel
