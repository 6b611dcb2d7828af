#pragma once
// The devices screen's kitchen screens on the LAN: the link's switch, what
// it is doing, the pairing code a kitchen screen is given, the till's
// address the screens reach, a new code, and the screens heard from. It
// reads and drives the hub it is handed.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include "core/lan_link/lan_hub.h"
#include "features/lan_link/presentation/lan_devices_model.h"

namespace vel {

class LanLinkRowModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::LanHub* hub READ hub WRITE setHub NOTIFY changed)
  Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
  // "off", "starting", "running", "portBusy", "noStore" or "error".
  Q_PROPERTY(QString phase READ phase NOTIFY changed)
  Q_PROPERTY(QString word READ word NOTIFY changed)
  // "ok", "bad" or "muted", as the hub's pills.
  Q_PROPERTY(QString tone READ tone NOTIFY changed)
  // What the phase asks of the person; empty while all is well.
  Q_PROPERTY(QString line READ line NOTIFY changed)
  Q_PROPERTY(QString code READ code NOTIFY changed)
  Q_PROPERTY(QString address READ address NOTIFY changed)
  Q_PROPERTY(bool canRotate READ canRotate NOTIFY changed)
  // How many screens the till has heard from, or that none has yet.
  Q_PROPERTY(QString screensLine READ screensLine NOTIFY changed)
  Q_PROPERTY(vel::LanDevicesModel* screens READ screens CONSTANT)

 public:
  explicit LanLinkRowModel(QObject* parent = nullptr);

  LanHub* hub() const { return hub_; }
  void setHub(LanHub* hub);
  bool enabled() const;
  QString phase() const;
  QString word() const;
  QString tone() const;
  QString line() const;
  // The six digits in two groups of three, or empty before there is one.
  QString code() const;
  // "Address: <ip>:<port>", or that the till has no network address.
  QString address() const;
  bool canRotate() const;
  QString screensLine() const;
  LanDevicesModel* screens() { return &screens_; }

  Q_INVOKABLE void setOn(bool on);
  Q_INVOKABLE void rotate();

 signals:
  void changed();

 private:
  void refresh();

  QPointer<LanHub> hub_;
  QMetaObject::Connection follows_;
  QMetaObject::Connection language_;
  LanDevicesModel screens_;
};

}  // namespace vel
