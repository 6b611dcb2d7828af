#pragma once
// A client who walks in, booked for today in three steps and without her
// details: tick the services, pick the one staff member who does them all,
// pick one of her free starts, and book. The board opens one per walk-in
// and reloads when it ends.
//
// The free starts are those of the first ticked service; the booking sends
// every ticked service in the order ticked. Only the latest answer for the
// times counts, and the booking keeps one "Idempotency-Key" while what it
// sends stays the same, so Book pressed again after a lost answer books
// once.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/state/list_model.h"
#include "features/reservations/presentation/kit/booking_ui.h"
#include "features/salon/data/salon_repo.h"
#include "features/salon/domain/salon_records.h"
#include "features/salon/presentation/salon_booking_sheet.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

// Those listed by every ticked service, in the order the first of them (in
// the list's order) lists them, each with the entry last seen for her.
std::vector<SalonStaffModel> walkInEligibleStaff(const std::vector<SalonServiceModel>& services,
                                                 const QStringList& ticked);
// The free starts of `staffId` (of every row when empty), by start.
std::vector<AvailabilitySlot> walkInSlotsOf(const std::vector<StaffAvailability>& rows, const QString& staffId);

struct WalkInServiceRow {
  QString serviceId;
  QString name;
  QString subtitle;
  bool ticked = false;
  bool operator==(const WalkInServiceRow&) const = default;
};

struct WalkInStaffRow {
  QString staffId;
  QString name;
  bool selected = false;
  bool operator==(const WalkInStaffRow&) const = default;
};

class WalkInBookingSheetState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the board opens the walk-in sheet")
  // 0 services, 1 staff, 2 slot.
  Q_PROPERTY(int step READ step NOTIFY changed)
  // "loading", "error" or "ready".
  Q_PROPERTY(QString servicesPhase READ servicesPhase NOTIFY changed)
  Q_PROPERTY(QString servicesError READ servicesError NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* services READ services CONSTANT)
  Q_PROPERTY(bool canToStaff READ canToStaff NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* staff READ staff CONSTANT)
  Q_PROPERTY(bool canToSlot READ canToSlot NOTIFY changed)
  // "loading", "error" or "ready".
  Q_PROPERTY(QString slotsPhase READ slotsPhase NOTIFY changed)
  Q_PROPERTY(QString availabilityError READ availabilityError NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* freeTimes READ freeTimesModel CONSTANT)
  Q_PROPERTY(bool noSlots READ noSlots NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(bool bookFailed READ bookFailed NOTIFY changed)
  Q_PROPERTY(bool canBook READ canBook NOTIFY changed)
  Q_PROPERTY(bool isFinished READ isFinished NOTIFY changed)

 public:
  enum Step { serviceStep = 0, staffStep = 1, slotStep = 2 };

  WalkInBookingSheetState(std::shared_ptr<SalonRepo> repo, std::optional<BookingCurrency> currency,
                          QObject* parent = nullptr);
  ~WalkInBookingSheetState() override;

  int step() const { return step_; }
  QString servicesPhase() const;
  QString servicesError() const { return servicesError_.value_or(QString()); }
  QAbstractItemModel* services() { return &serviceRows_; }
  bool canToStaff() const { return step_ == serviceStep && !ticked_.isEmpty(); }
  QAbstractItemModel* staff() { return &staffRows_; }
  bool canToSlot() const { return step_ == staffStep && staff_.has_value(); }
  QString slotsPhase() const;
  QString availabilityError() const { return availabilityError_.value_or(QString()); }
  QAbstractItemModel* freeTimesModel() { return &slotRows_; }
  bool noSlots() const { return availability_ && !availabilityError_ && shownSlots_.empty(); }
  bool saving() const { return saving_; }
  bool bookFailed() const { return bookFailed_; }
  bool canBook() const { return slot_.has_value() && !saving_ && !finished_; }
  bool isFinished() const { return finished_; }

  // Set once finished: true when an appointment was made.
  bool booked() const { return booked_; }
  const QStringList& ticked() const { return ticked_; }
  const std::vector<AvailabilitySlot>& shownSlots() const { return shownSlots_; }
  const ListModel<WalkInServiceRow>& serviceList() const { return serviceRows_; }
  const ListModel<WalkInStaffRow>& staffList() const { return staffRows_; }
  const ListModel<SalonSlotRow>& slotList() const { return slotRows_; }

  Q_INVOKABLE void toggle(const QString& serviceId);
  Q_INVOKABLE void retryServices();
  Q_INVOKABLE void toStaff();
  Q_INVOKABLE void chooseStaff(const QString& staffId);
  Q_INVOKABLE void toSlot();
  Q_INVOKABLE void retrySlots();
  Q_INVOKABLE void chooseSlot(int index);
  Q_INVOKABLE void book();
  // Dragged down or tapped outside: nothing was booked.
  Q_INVOKABLE void dismiss();
  Q_INVOKABLE void relabel();

 signals:
  void changed();
  void finished();

 private:
  static QCoro::Task<void> runServices(QPointer<WalkInBookingSheetState> self, std::shared_ptr<SalonRepo> repo,
                                       int ticket);
  static QCoro::Task<void> runSlots(QPointer<WalkInBookingSheetState> self, std::shared_ptr<SalonRepo> repo,
                                    QString day, QString serviceId, QString staffId, int ticket);
  static QCoro::Task<void> runBook(QPointer<WalkInBookingSheetState> self, std::shared_ptr<SalonRepo> repo,
                                   nlohmann::ordered_json body, QString key);
  void loadServices();
  void loadSlots();
  void finish(bool booked);
  void rebuild();

  std::shared_ptr<SalonRepo> repo_;
  std::optional<BookingCurrency> currency_;
  int step_ = serviceStep;
  std::optional<std::vector<SalonServiceModel>> services_;
  std::optional<QString> servicesError_;
  int serviceLoads_ = 0;
  QStringList ticked_;
  std::optional<SalonStaffModel> staff_;
  std::optional<std::vector<StaffAvailability>> availability_;
  std::optional<QString> availabilityError_;
  int slotLoads_ = 0;
  std::vector<AvailabilitySlot> shownSlots_;
  // The chosen start's place among shownSlots_.
  std::optional<int> slot_;
  bool saving_ = false;
  bool bookFailed_ = false;
  SalonBodyKey bookKey_;
  bool finished_ = false;
  bool booked_ = false;
  ListModel<WalkInServiceRow> serviceRows_;
  ListModel<WalkInStaffRow> staffRows_;
  ListModel<SalonSlotRow> slotRows_;
};

}  // namespace vel
