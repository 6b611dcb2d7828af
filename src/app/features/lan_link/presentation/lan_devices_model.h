#pragma once
// The kitchen screens the till's LAN link has heard from, in the order they
// were first heard, as the devices screen's LAN card lists them: each one's
// name (its own id, else its address), its address and how long ago it was
// last heard (read again every 30 s while screens are listed).
#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtQml/qqmlregistration.h>

#include "core/lan_link/lan_hub.h"

namespace vel {

class ClockTimer;

class LanDevicesModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  enum Role { nameRole = Qt::UserRole + 1, addressRole, seenRole };

  explicit LanDevicesModel(QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The same screens in the same order change their rows in place.
  void show(const QList<LanKdsDevice>& devices);
  // The words follow the UI's language.
  void retranslate();
  static constexpr qint64 kAgeRefreshMs = 30'000;

 private:
  QList<LanKdsDevice> devices_;
  ClockTimer* ages_ = nullptr;
};

}  // namespace vel
