#pragma once
// The device and profile pages the settings open, for support calls: what
// this till knows of its hardware, build, identity and signed-in account,
// read from local sources only (the device identity, the package
// information and the cached sign-in), with the device id copied whole;
// and the signed-in user and store of the cached sign-in.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/state/list_model.h"
#include "features/settings/presentation/settings_page_ports.h"

namespace vel {

struct LoginModel;

struct DevicePageFacts {
  QString id;
  QString manufacturer;
  QString modelOnly;
  QString osVersion;
  QString formFactor;
  QSizeF screenDp;
  QString appName;
  QString versionWithBuild;
};

struct DeviceInfoRow {
  QString key;
  QString icon;
  QString label;
  QString value;
  bool copyable = false;
  bool operator==(const DeviceInfoRow&) const = default;
};

// The fifteen rows, in the page's order, in the UI's language; the device
// id shortened past 12 characters. `signIn` may be null.
std::vector<DeviceInfoRow> deviceInfoRows(const DevicePageFacts& facts, const LoginModel* signIn,
                                          const std::optional<QDateTime>& lastLogin);

class DeviceInfoPage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::SettingsPagePorts* till READ till WRITE setTill NOTIFY tillChanged)
  // False until the rows are read (the card shows a spinner till then).
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  Q_PROPERTY(QAbstractListModel* rows READ rows CONSTANT)

 public:
  explicit DeviceInfoPage(QObject* parent = nullptr);
  ~DeviceInfoPage() override;

  SettingsPagePorts* till() const { return till_; }
  // The rows are read once, with the first till.
  void setTill(SettingsPagePorts* till);
  bool ready() const { return ready_; }
  QAbstractListModel* rows() const { return rows_.get(); }
  // The whole id, never the shortened text.
  QString deviceId() const { return deviceId_; }

  Q_INVOKABLE void copyDeviceId();
  Q_INVOKABLE void back();

 signals:
  void tillChanged();
  void changed();

 private:
  QCoro::Task<void> load();

  QPointer<SettingsPagePorts> till_;
  bool loading_ = false;
  bool ready_ = false;
  QString deviceId_;
  std::unique_ptr<ListModel<DeviceInfoRow>> rows_;
};

// The profile page: the cached sign-in's user and store.
class ProfilePage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::SettingsPagePorts* till READ till WRITE setTill NOTIFY changed)
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(QString email READ email NOTIFY changed)
  Q_PROPERTY(QString nameValue READ nameValue NOTIFY changed)
  Q_PROPERTY(QString emailValue READ emailValue NOTIFY changed)
  Q_PROPERTY(QString phoneValue READ phoneValue NOTIFY changed)
  Q_PROPERTY(bool hasStore READ hasStore NOTIFY changed)
  Q_PROPERTY(QString storeName READ storeName NOTIFY changed)
  Q_PROPERTY(QString storeVat READ storeVat NOTIFY changed)
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
  Q_PROPERTY(QVariant avatarIsDefault READ avatarIsDefault NOTIFY changed)
  Q_PROPERTY(QString initials READ initials NOTIFY changed)
  Q_PROPERTY(QString avatarColor READ avatarColor NOTIFY changed)
  Q_PROPERTY(QString avatarTextColor READ avatarTextColor NOTIFY changed)

 public:
  using QObject::QObject;

  SettingsPagePorts* till() const { return till_; }
  void setTill(SettingsPagePorts* till);
  // Read from the signed-in user of `signIn` (null: nothing).
  void read(const LoginModel* signIn);
  QString name() const { return name_; }
  QString email() const { return email_; }
  QString nameValue() const { return nameValue_; }
  QString emailValue() const { return emailValue_; }
  QString phoneValue() const { return phoneValue_; }
  bool hasStore() const { return hasStore_; }
  QString storeName() const { return storeName_; }
  QString storeVat() const { return storeVat_; }
  QString avatarUrl() const { return avatarUrl_; }
  QVariant avatarIsDefault() const { return avatarIsDefault_; }
  QString initials() const { return initials_; }
  QString avatarColor() const { return avatarColor_; }
  QString avatarTextColor() const { return avatarTextColor_; }

  // The page below, else the main screen.
  Q_INVOKABLE void back();

 signals:
  void changed();

 private:
  QPointer<SettingsPagePorts> till_;
  QString name_, email_, nameValue_, emailValue_, phoneValue_, storeName_, storeVat_;
  bool hasStore_ = false;
  QString avatarUrl_, initials_, avatarColor_, avatarTextColor_;
  QVariant avatarIsDefault_;
};

}  // namespace vel
