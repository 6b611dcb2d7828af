#pragma once
// The two listenables of the kitchen send: whether manual sending is in
// force, and the counter that moves on every change of a tick.
#include <QtCore/QObject>

namespace vel {

class KitchenSendNotifier : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool manual READ manual NOTIFY manualChanged)
  Q_PROPERTY(int tickRevision READ tickRevision NOTIFY tickRevisionChanged)

 public:
  using QObject::QObject;
  bool manual() const { return manual_; }
  int tickRevision() const { return tickRevision_; }
  void setManual(bool manual)
  {
    if (manual_ == manual) return;
    manual_ = manual;
    emit manualChanged();
  }
  void bumpTicks()
  {
    ++tickRevision_;
    emit tickRevisionChanged();
  }

 signals:
  void manualChanged();
  void tickRevisionChanged();

 private:
  bool manual_ = false;
  int tickRevision_ = 0;
};

}  // namespace vel
