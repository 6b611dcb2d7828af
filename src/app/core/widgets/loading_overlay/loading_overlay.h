#pragma once
// The app-wide loading overlay: while some work holds it, the host around
// every page covers the page with a dimmed barrier and a spinner and takes
// its taps and keys. Holds are counted, so two pieces of work that overlap
// keep it up until the last of them lets go. The composition root owns the
// till's one; the app shell's host reads it as LoadingOverlay.
#include <QtCore/QObject>

namespace vel {

class LoadingOverlay : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)

 public:
  explicit LoadingOverlay(QObject* parent = nullptr) : QObject(parent) {}

  bool visible() const { return holds_ > 0; }
  int holds() const { return holds_; }

  Q_INVOKABLE void show();
  // Lets go of one hold; more hides than shows change nothing.
  Q_INVOKABLE void hide();
  // Drops every hold (the session ends, the page behind is gone).
  Q_INVOKABLE void hideAll();

 signals:
  void visibleChanged();

 private:
  void setHolds(int holds);
  int holds_ = 0;
};

// Holds the overlay for the life of the scope.
class LoadingOverlayHold {
 public:
  explicit LoadingOverlayHold(LoadingOverlay& overlay) : overlay_(overlay) { overlay_.show(); }
  ~LoadingOverlayHold() { overlay_.hide(); }
  LoadingOverlayHold(const LoadingOverlayHold&) = delete;
  LoadingOverlayHold& operator=(const LoadingOverlayHold&) = delete;

 private:
  LoadingOverlay& overlay_;
};

}  // namespace vel
