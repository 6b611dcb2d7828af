#pragma once
// The app-wide loading overlay: while some work holds it, the host around
// every page covers the page with a dimmed barrier and a spinner and takes
// its taps and keys. Holds are counted, so two pieces of work that overlap
// keep it up until the last of them lets go.
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vel {

class LoadingOverlay : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)

 public:
  static LoadingOverlay& instance();
  static LoadingOverlay* create(QQmlEngine*, QJSEngine*);

  bool visible() const { return holds_ > 0; }
  int holds() const { return holds_; }

  Q_INVOKABLE void show();
  // Lets go of one hold; more hides than shows change nothing.
  Q_INVOKABLE void hide();
  // Drops every hold (the session ends, the page behind is gone).
  Q_INVOKABLE void hideAll();

  static void resetForTesting();

 signals:
  void visibleChanged();

 private:
  LoadingOverlay() = default;
  void setHolds(int holds);
  int holds_ = 0;
};

// Holds the overlay for the life of the scope.
class LoadingOverlayHold {
 public:
  LoadingOverlayHold() { LoadingOverlay::instance().show(); }
  ~LoadingOverlayHold() { LoadingOverlay::instance().hide(); }
  LoadingOverlayHold(const LoadingOverlayHold&) = delete;
  LoadingOverlayHold& operator=(const LoadingOverlayHold&) = delete;
};

}  // namespace vel
