#pragma once
// The settings page's kitchen row while it is shown: the store's kitchen
// send mode (when the store has kitchen screens), switched at once on this
// till and put back when the back end or the manager says no, and this
// device's auto-print of kitchen tickets when the branch has no kitchen
// screen. The page's row view makes one and gives it the till's side; its
// busy flag and error live only while the row is shown.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include "features/settings/presentation/settings_page_ports.h"

namespace vel {

class KitchenSendSettingsRow : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::SettingsPagePorts* till READ till WRITE setTill NOTIFY changed)
  Q_PROPERTY(bool showMode READ showMode NOTIFY changed)
  Q_PROPERTY(bool showAutoPrint READ showAutoPrint NOTIFY changed)
  // The mode in force: lines wait for the chef's hat.
  Q_PROPERTY(bool manual READ manual NOTIFY changed)
  Q_PROPERTY(QString modeLine READ modeLine NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool autoPrint READ autoPrint NOTIFY changed)

 public:
  static inline const QString kPermission = QStringLiteral("store_settings_manage");

  explicit KitchenSendSettingsRow(QObject* parent = nullptr);

  SettingsPagePorts* till() const { return till_; }
  // Showing the row: the mode is asked of the back end again and the
  // auto-print choice read.
  void setTill(SettingsPagePorts* till);
  bool showMode() const;
  bool showAutoPrint() const;
  bool manual() const;
  QString modeLine() const;
  bool busy() const { return busy_; }
  QString error() const { return error_; }
  bool autoPrint() const { return autoPrint_; }

  // A segment of the selector: chef hat (true) or automatic.
  Q_INVOKABLE void choose(bool manual);
  Q_INVOKABLE void setAutoPrint(bool on);

 signals:
  void changed();

 private:
  QCoro::Task<void> change(bool manual);
  QCoro::Task<void> refresh();

  QPointer<SettingsPagePorts> till_;
  QList<QMetaObject::Connection> follows_;
  bool busy_ = false;
  QString error_;
  // On until the stored choice is read.
  bool autoPrint_ = true;
};

}  // namespace vel
