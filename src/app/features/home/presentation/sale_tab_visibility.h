#pragma once
// Whether the sale page is the main screen's shown pane: the sale menu acts
// on its shortcut keys and scanner input only while it is. True whenever
// the main screen is not shown. One for the till, made by the root (QML:
// SaleTabVisibility).
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace vel {

class SaleTabVisibility : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool onScreen READ onScreen WRITE setOnScreen NOTIFY onScreenChanged)

 public:
  using QObject::QObject;
  bool onScreen() const { return onScreen_; }
  void setOnScreen(bool on)
  {
    if (on == onScreen_) return;
    onScreen_ = on;
    emit onScreenChanged();
  }

 signals:
  void onScreenChanged();

 private:
  bool onScreen_ = true;
};

}  // namespace vel
