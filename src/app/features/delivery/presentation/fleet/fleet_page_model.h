#pragma once
// The fleet page worded for QML: its overview (the period's figures by
// section, the delivery switch in its three cases, the range, a line per
// driver) and, for a user who may manage the fleet, its drivers (filter,
// search on submit, the list's case and its cards) with the add, edit,
// deactivate, reactivate and reset flows through the fleet dialogs. QML
// makes it: FleetPageModel { till: FleetTill; canManage: …; currency: … };
// it loads once all three are set.
#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>

#include "core/state/list_model.h"
#include "features/delivery/presentation/fleet/fleet_cubits.h"
#include "features/delivery/presentation/fleet/fleet_driver_dialogs.h"
#include "features/delivery/presentation/fleet/fleet_till.h"

namespace vel {

struct FleetDriverCardRow {
  QString key;
  qint64 id = 0;
  QString name;
  QString phone;
  QString vehicle;
  QString onTheRoad;  // empty without active deliveries
  bool active = true;
  bool mustChangePassword = false;
  QString availability;  // "online", "on_delivery", "offline", or "" (red)
  bool busy = false;
  bool operator==(const FleetDriverCardRow&) const = default;
};

struct FleetTileRow {
  QString key;
  QString label;
  double figure = 0;
  bool money = false;
  bool colorBySign = false;
  bool emphasize = false;
  QString tone;  // "", "online", "accent"
  bool operator==(const FleetTileRow&) const = default;
};

struct FleetOverviewRowView {
  QString key;
  qint64 driverId = 0;
  QString driverName;  // empty when none
  QString title;       // the name, else "#" and the id
  bool active = true;
  QString availability;
  qint64 activeDeliveries = 0;
  double owed = 0;
  double handedIn = 0;
  double outstanding = 0;
  qint64 deliveries = 0;
  double fees = 0;
  double earnings = 0;
  double net = 0;
  bool operator==(const FleetOverviewRowView&) const = default;
};

// The availability a dot shows: "online", "on_delivery", "offline", or ""
// for none (red), as a deactivated driver shows.
QString fleetDotOf(const std::optional<QString>& availability, bool active);
// "car", "bicycle", "scooter"; anything else, none included, a motorcycle.
QString fleetVehicleKey(const std::optional<QString>& vehicleType);

class FleetPageModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(vel::FleetTill* till READ till WRITE setTill NOTIFY tillChanged)
  Q_PROPERTY(bool canManage READ canManage WRITE setCanManage NOTIFY tillChanged)
  Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY tillChanged)
  // The drivers tab.
  Q_PROPERTY(vel::RowListModel* drivers READ drivers CONSTANT)
  Q_PROPERTY(QString driversPhase READ driversPhase NOTIFY driversChanged)
  Q_PROPERTY(QString driversMessage READ driversMessage NOTIFY driversChanged)
  Q_PROPERTY(bool driversRetry READ driversRetry NOTIFY driversChanged)
  Q_PROPERTY(int filter READ filter NOTIFY driversChanged)
  Q_PROPERTY(QObject* driverDialog READ driverDialog NOTIFY dialogsChanged)
  Q_PROPERTY(QObject* resetDialog READ resetDialog NOTIFY dialogsChanged)
  Q_PROPERTY(QObject* passwordDialog READ passwordDialog NOTIFY dialogsChanged)
  // The overview tab.
  Q_PROPERTY(QString overviewPhase READ overviewPhase NOTIFY overviewChanged)
  Q_PROPERTY(QString overviewMessage READ overviewMessage NOTIFY overviewChanged)
  Q_PROPERTY(vel::RowListModel* driverTiles READ driverTiles CONSTANT)
  Q_PROPERTY(vel::RowListModel* deliveryTiles READ deliveryTiles CONSTANT)
  Q_PROPERTY(vel::RowListModel* moneyTiles READ moneyTiles CONSTANT)
  Q_PROPERTY(vel::RowListModel* profitTiles READ profitTiles CONSTANT)
  Q_PROPERTY(vel::RowListModel* perDriver READ perDriver CONSTANT)
  Q_PROPERTY(QString overviewCurrency READ overviewCurrency NOTIFY overviewChanged)
  Q_PROPERTY(QString rangeText READ rangeText NOTIFY overviewChanged)
  // "locked", "switch" or "hint".
  Q_PROPERTY(QString switchCase READ switchCase NOTIFY overviewChanged)
  Q_PROPERTY(QString lockedLine READ lockedLine NOTIFY overviewChanged)
  Q_PROPERTY(bool deliveryEnabled READ deliveryEnabled NOTIFY overviewChanged)
  Q_PROPERTY(bool toggling READ toggling NOTIFY overviewChanged)

 public:
  explicit FleetPageModel(QObject* parent = nullptr);
  ~FleetPageModel() override;
  void classBegin() override { building_ = true; }
  void componentComplete() override;

  FleetTill* till() const { return till_; }
  void setTill(FleetTill* till);
  bool canManage() const { return canManage_; }
  void setCanManage(bool canManage);
  QString currency() const { return currency_; }
  void setCurrency(const QString& currency);

  FleetDriversCubit* driversCubit() const { return drivers_.get(); }
  FleetOverviewCubit* overviewCubit() const { return overview_.get(); }

  RowListModel* drivers() { return &driverCards_; }
  const ListModel<FleetDriverCardRow>& driverCards() const { return driverCards_; }
  // "loading", "failure", "empty" or "list".
  QString driversPhase() const;
  QString driversMessage() const;
  bool driversRetry() const { return driversPhase() == u"failure"; }
  int filter() const;
  FleetDriverDialog* driverDialog() const { return driverDialog_; }
  FleetResetPasswordDialog* resetDialog() const { return resetDialog_; }
  FleetTemporaryPasswordDialog* passwordDialog() const { return passwordDialog_; }

  // "loading", "failure" or "figures".
  QString overviewPhase() const;
  QString overviewMessage() const;
  RowListModel* driverTiles() { return tiles_[0].get(); }
  RowListModel* deliveryTiles() { return tiles_[1].get(); }
  RowListModel* moneyTiles() { return tiles_[2].get(); }
  RowListModel* profitTiles() { return tiles_[3].get(); }
  // Drivers, deliveries, money and profit, in that order.
  const ListModel<FleetTileRow>& tiles(int section) const { return *tiles_[std::size_t(section)]; }
  RowListModel* perDriver() { return &perDriver_; }
  const ListModel<FleetOverviewRowView>& perDriverRows() const { return perDriver_; }
  QString overviewCurrency() const;
  QString rangeText() const;
  QString switchCase() const;
  QString lockedLine() const;
  bool deliveryEnabled() const;
  bool toggling() const;

  Q_INVOKABLE void submitSearch(const QString& text);
  Q_INVOKABLE void chooseFilter(int filter);
  Q_INVOKABLE void reloadDrivers();
  Q_INVOKABLE void addDriver();
  Q_INVOKABLE void editDriver(int id);
  Q_INVOKABLE void deactivateDriver(int id);
  Q_INVOKABLE void reactivateDriver(int id);
  Q_INVOKABLE void resetPassword(int id);

  Q_INVOKABLE void reloadOverview();
  Q_INVOKABLE QDate earliestDay() const { return QDate(2024, 1, 1); }
  Q_INVOKABLE QDate latestDay() const;
  Q_INVOKABLE QDate pickerFrom() const;
  Q_INVOKABLE QDate pickerTo() const;
  Q_INVOKABLE void pickRange(const QDate& from, const QDate& to);
  // The switch moved to `on`; turning off asks first with the count.
  Q_INVOKABLE void toggleDelivery(bool on);

 signals:
  void tillChanged();
  void driversChanged();
  void overviewChanged();
  void dialogsChanged();

 private:
  void start();
  void followDrivers();
  void followOverview();
  std::optional<FleetDriver> driverById(qint64 id) const;
  static QCoro::Task<void> runAdd(QPointer<FleetPageModel> self);
  static QCoro::Task<void> runEdit(QPointer<FleetPageModel> self, FleetDriver driver);
  static QCoro::Task<void> runDeactivate(QPointer<FleetPageModel> self, FleetDriver driver);
  static QCoro::Task<void> runReactivate(QPointer<FleetPageModel> self, qint64 id);
  static QCoro::Task<void> runReset(QPointer<FleetPageModel> self, FleetDriver driver);
  static QCoro::Task<void> runToggle(QPointer<FleetPageModel> self, bool on);
  // Opens the driver dialog and completes with how it ended (none when
  // the page went meanwhile).
  static QCoro::Task<std::optional<FleetDriverDialog::Outcome>> showDriverDialog(QPointer<FleetPageModel> self,
                                                                               FleetDriverDialog* dialog);
  bool anyDialog() const { return driverDialog_ || resetDialog_ || passwordDialog_; }

  QPointer<FleetTill> till_;
  bool canManage_ = false;
  QString currency_ = QStringLiteral("SAR");
  bool building_ = false;
  bool started_ = false;
  std::unique_ptr<FleetDriversCubit> drivers_;
  std::unique_ptr<FleetOverviewCubit> overview_;
  ListModel<FleetDriverCardRow> driverCards_;
  std::array<std::unique_ptr<ListModel<FleetTileRow>>, 4> tiles_;
  ListModel<FleetOverviewRowView> perDriver_;
  QPointer<FleetDriverDialog> driverDialog_;
  QPointer<FleetResetPasswordDialog> resetDialog_;
  QPointer<FleetTemporaryPasswordDialog> passwordDialog_;
};

}  // namespace vel
