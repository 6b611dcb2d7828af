#pragma once
// The orders screen's delivery tab: the two tabs with their counts, the
// status chips of the tab, one card per delivery (kept row by row, so a
// page appended or a row updated redraws only those cards), the list's
// case, and the assign action of a card. QML makes it:
// DeliveryBoardModel { till: DeliveryTill; settings: <the orders screen's
// delivery settings> }; it loads page 1 of the in-progress tab when it gets
// its till.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/state/list_model.h"
#include "features/delivery/presentation/board/delivery_orders_cubit.h"
#include "features/delivery/presentation/delivery_settings_cubit.h"
#include "features/delivery/presentation/delivery_till.h"

namespace vel {

struct DeliveryCardRow {
  QString key;
  QString uuid;
  QString orderLine;   // "Order # 12"
  QString status;      // the wire
  QString statusLabel;
  QString statusRole;  // "accent", "primary", "success", "danger"
  QString when;
  QString address;
  QString contact;
  QString driverLine;
  bool noDriver = false;
  QString failureLine;
  QString total;
  bool cod = false;
  bool codCollected = false;
  bool awaitingPayment = false;
  QString pickupLine;
  bool assignable = false;
  bool operator==(const DeliveryCardRow&) const = default;

  static DeliveryCardRow of(const DeliveryOrder& delivery);
};

struct DeliveryChipRow {
  QString wire;  // "" for all statuses
  QString label;
  bool selected = false;
  bool operator==(const DeliveryChipRow&) const = default;
};

class DeliveryBoardModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::DeliveryTill* till READ till WRITE setTill NOTIFY tillChanged)
  Q_PROPERTY(QObject* settings READ settings WRITE setSettings NOTIFY settingsChanged)
  Q_PROPERTY(vel::RowListModel* cards READ cards CONSTANT)
  Q_PROPERTY(vel::RowListModel* chips READ chips CONSTANT)
  Q_PROPERTY(int group READ group NOTIFY changed)
  Q_PROPERTY(QString inProgressLabel READ inProgressLabel NOTIFY changed)
  Q_PROPERTY(QString completedLabel READ completedLabel NOTIFY changed)
  Q_PROPERTY(QString phase READ phase NOTIFY changed)
  Q_PROPERTY(QString message READ message NOTIFY changed)
  Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
  // The fleet's entry: shown once the settings are known, with the user's
  // right to manage the fleet and the store currency.
  Q_PROPERTY(bool fleetShown READ fleetShown NOTIFY settingsChanged)
  Q_PROPERTY(bool canManageFleet READ canManageFleet NOTIFY settingsChanged)
  Q_PROPERTY(QString storeCurrency READ storeCurrency NOTIFY settingsChanged)

 public:
  explicit DeliveryBoardModel(QObject* parent = nullptr);
  ~DeliveryBoardModel() override;

  DeliveryTill* till() const { return till_; }
  void setTill(DeliveryTill* till);
  QObject* settings() const { return settings_; }
  void setSettings(QObject* settings);
  RowListModel* cards() { return &cards_; }
  RowListModel* chips() { return &chips_; }
  const ListModel<DeliveryCardRow>& cardRows() const { return cards_; }
  const ListModel<DeliveryChipRow>& chipRows() const { return chips_; }
  DeliveryOrdersCubit* cubit() const { return cubit_.get(); }
  int group() const;
  QString inProgressLabel() const;
  QString completedLabel() const;
  // "loading", "failure", "empty" or "list".
  QString phase() const;
  QString message() const;
  bool hasMore() const;
  bool refreshing() const { return refreshing_; }
  bool fleetShown() const;
  bool canManageFleet() const;
  QString storeCurrency() const;

  Q_INVOKABLE void chooseGroup(int group);
  // "" clears the filter; the chip already chosen changes nothing.
  Q_INVOKABLE void chooseStatus(const QString& wire);
  Q_INVOKABLE void reload();
  // The pull-to-refresh: `refreshing` holds until page 1 has answered.
  Q_INVOKABLE void pullRefresh();
  // The list came within 200 px of its end.
  Q_INVOKABLE void nearEnd();
  // The card's "Assign driver".
  Q_INVOKABLE void assign(const QString& uuid);

 signals:
  void tillChanged();
  void settingsChanged();
  void changed();

 private:
  void follow();
  static QCoro::Task<void> runRefresh(QPointer<DeliveryBoardModel> self, DeliveryOrdersCubit* cubit);
  static QCoro::Task<void> runAssign(QPointer<DeliveryBoardModel> self, QPointer<DeliveryTill> till,
                                     AssignSheetArgs args);

  QPointer<DeliveryTill> till_;
  QPointer<DeliverySettingsCubit> settings_;
  std::unique_ptr<DeliveryOrdersCubit> cubit_;
  ListModel<DeliveryCardRow> cards_;
  ListModel<DeliveryChipRow> chips_;
  // The deliveries the cards were made from: a page appended makes only
  // its own cards.
  std::vector<DeliveryOrder> madeFrom_;
  std::vector<DeliveryCardRow> made_;
  bool refreshing_ = false;
};

}  // namespace vel
