#pragma once
// The store information panel while it is shown: the store profile the
// settings holder keeps, as the panel draws it (a retry view, a spinner or
// the profile with its logo, verified badge, types, VAT number and
// address), and its pull to refresh and retry, both a fetch of the holder.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/state/list_model.h"
#include "features/settings/presentation/setting_cubit.h"
#include "features/settings/presentation/settings_page_ports.h"

namespace vel {

// What the panel shows of one state of the holder.
struct StoreInfoView {
  // "retry" (nothing held and the fetch failed), "loading" or "profile".
  QString mode = QStringLiteral("loading");
  QString message;
  QString name;
  bool verified = false;
  QStringList types;
  QString vatNumber;
  QString address;
  // Empty when the profile has no logo to show.
  QString logo;
  bool operator==(const StoreInfoView&) const = default;

  static StoreInfoView of(const SettingState& state);
};

struct StoreTypeChip {
  QString name;
  int position = 0;
  bool operator==(const StoreTypeChip&) const = default;
};

class StoreInfoPanel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::SettingsPagePorts* till READ till WRITE setTill NOTIFY tillChanged)
  Q_PROPERTY(QString mode READ mode NOTIFY changed)
  Q_PROPERTY(QString message READ message NOTIFY changed)
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(bool verified READ verified NOTIFY changed)
  Q_PROPERTY(QAbstractListModel* types READ types CONSTANT)
  Q_PROPERTY(QString vatNumber READ vatNumber NOTIFY changed)
  Q_PROPERTY(QString address READ address NOTIFY changed)
  Q_PROPERTY(QString logo READ logo NOTIFY changed)
  // A pull's fetch is under way.
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

 public:
  explicit StoreInfoPanel(QObject* parent = nullptr);
  ~StoreInfoPanel() override;

  SettingsPagePorts* till() const { return till_; }
  void setTill(SettingsPagePorts* till);
  QString mode() const { return view_.mode; }
  QString message() const { return view_.message; }
  QString name() const { return view_.name; }
  bool verified() const { return view_.verified; }
  QAbstractListModel* types() const { return types_.get(); }
  QString vatNumber() const { return view_.vatNumber; }
  QString address() const { return view_.address; }
  QString logo() const { return view_.logo; }
  bool refreshing() const { return refreshing_; }

  // The pull: a fetch unless one with the same token is under a minute old.
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void retry();

 signals:
  void tillChanged();
  void changed();

 private:
  void follow();
  QCoro::Task<void> fetch();

  QPointer<SettingsPagePorts> till_;
  QMetaObject::Connection follows_;
  StoreInfoView view_;
  bool refreshing_ = false;
  std::unique_ptr<ListModel<StoreTypeChip>> types_;
};

}  // namespace vel
