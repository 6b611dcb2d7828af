#pragma once
// The settings page's view state and what it lists: the group tiles (no
// tile for the hardware group, whose one row search reaches), the rows of
// the chosen group or of the search, the panel of an opened row, and each
// row's value line and control as the setting's owner holds it now. The
// page makes one and gives it the till's side; leaving the page drops the
// manager unlocks.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/state/list_model.h"
#include "features/settings/domain/settings_rows.h"
#include "features/settings/presentation/settings_page_ports.h"

namespace vel {

struct SettingsGroupTile {
  QString name;
  QString title;
  QString icon;
  int count = 0;
  bool selected = false;
  bool operator==(const SettingsGroupTile&) const = default;
};

struct SettingsRowItem {
  QString rowId;
  QString title;
  QString icon;
  bool chefHat = false;
  // "action" (value and action text), "switch", "autoLock", "appearance",
  // "zoom", "busy" (the pause card), "update" (the about block),
  // "kitchenSend" or "lanLink" (rows with views and state of their own).
  QString kind;
  QString value;
  bool valueLtr = false;
  QString actionLabel;
  bool checked = false;
  bool operator==(const SettingsRowItem&) const = default;
};

class SettingsPageModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::SettingsPagePorts* till READ till WRITE setTill NOTIFY tillChanged)
  // At 720 logical pixels or more: both panes side by side.
  Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed)
  Q_PROPERTY(QString group READ group NOTIFY changed)
  Q_PROPERTY(QString openRowId READ openRowId NOTIFY changed)
  Q_PROPERTY(bool groupOpened READ groupOpened NOTIFY changed)
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
  Q_PROPERTY(bool searching READ searching NOTIFY changed)
  Q_PROPERTY(bool showGroups READ showGroups NOTIFY changed)
  Q_PROPERTY(bool showRows READ showRows NOTIFY changed)
  Q_PROPERTY(QString rowsTitle READ rowsTitle NOTIFY changed)
  Q_PROPERTY(QString openRowTitle READ openRowTitle NOTIFY changed)
  Q_PROPERTY(QAbstractListModel* groups READ groups CONSTANT)
  Q_PROPERTY(QAbstractListModel* rows READ rows CONSTANT)
  Q_PROPERTY(int zoomPercent READ zoomPercent NOTIFY changed)
  Q_PROPERTY(int autoLockMinutes READ autoLockMinutes NOTIFY changed)
  Q_PROPERTY(QVariantList autoLockChoices READ autoLockChoices CONSTANT)
  Q_PROPERTY(QString appearance READ appearance NOTIFY changed)
  Q_PROPERTY(bool arabic READ arabic NOTIFY changed)

 public:
  explicit SettingsPageModel(QObject* parent = nullptr);
  ~SettingsPageModel() override;

  SettingsPagePorts* till() const { return till_; }
  void setTill(SettingsPagePorts* till);
  bool wide() const { return wide_; }
  void setWide(bool wide);
  QString group() const { return settingsGroupName(group_); }
  QString openRowId() const { return openRowId_; }
  bool groupOpened() const { return groupOpened_; }
  QString search() const { return search_; }
  void setSearch(const QString& text);
  bool searching() const { return !search_.trimmed().isEmpty(); }
  bool showGroups() const { return wide_ || (!groupOpened_ && !searching()); }
  bool showRows() const { return wide_ || groupOpened_ || searching(); }
  QString rowsTitle() const;
  QString openRowTitle() const;
  QAbstractListModel* groups() const { return groups_.get(); }
  QAbstractListModel* rows() const { return rows_.get(); }
  const std::vector<SettingsGroupTile>& groupTiles() const { return groups_->rows(); }
  const std::vector<SettingsRowItem>& rowItems() const { return rows_->rows(); }
  int zoomPercent() const;
  int autoLockMinutes() const;
  static QVariantList autoLockChoices();
  QString appearance() const;
  bool arabic() const;

  Q_INVOKABLE void clearSearch();
  Q_INVOKABLE void openGroup(const QString& name);
  // The rows pane's back in the narrow layout.
  Q_INVOKABLE void back();
  // Back in an open panel.
  Q_INVOKABLE void closePanel();
  Q_INVOKABLE void tapRow(const QString& id);
  // A row's switch.
  Q_INVOKABLE void setSwitch(const QString& id, bool on);
  Q_INVOKABLE void pickAutoLock(int minutes);
  Q_INVOKABLE void setAppearance(const QString& appearance);
  Q_INVOKABLE void zoomOut();
  Q_INVOKABLE void zoomIn();
  Q_INVOKABLE void zoomReset();
  // The label of an auto-lock choice.
  Q_INVOKABLE QString autoLockLabel(int minutes) const;

  // The list the page builds from (the search ignored).
  SettingsRows listedRows() const;

 signals:
  void tillChanged();
  void changed();
  // The printers row: the main screen shows its devices pane when it has one.
  void openDevicesPane();

 private:
  void rebuild();
  SettingsRowItem itemFor(const SettingsRowSpec& row, bool arabic) const;
  QCoro::Task<void> askPrinter();
  QCoro::Task<void> switchAutoLock(int minutes);
  void copy(const QString& text);

  QPointer<SettingsPagePorts> till_;
  bool wide_ = true;
  SettingsGroup group_ = SettingsGroup::account;
  QString openRowId_;
  bool groupOpened_ = false;
  QString search_;
  std::optional<bool> printerReady_;
  bool printerAsked_ = false;
  std::unique_ptr<ListModel<SettingsGroupTile>> groups_;
  std::unique_ptr<ListModel<SettingsRowItem>> rows_;
  QList<QMetaObject::Connection> follows_;
};

}  // namespace vel
