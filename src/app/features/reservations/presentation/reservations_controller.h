#pragma once
// The upcoming reservations of one floor view (ReservationsController, made
// by the view's bookings chip over the till's ReservationsTill): loaded at
// once and every 60 s on the till's clock until the view goes, each load
// replacing the last page, a failing one keeping it. It runs the two flows
// that open the booking screens: the list (openList) and a new booking from
// the floor (newBooking), which on a floor without tables offers to create
// one instead.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/time/clock.h"
#include "features/reservations/data/reservations_repo.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class VoDialogPresenter;

// The till's side of the booking screens: the one reservations client and
// the questions to the cashier.
class ReservationsPorts : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
 public:
  using QObject::QObject;
  virtual std::shared_ptr<ReservationsRepo> repo() = 0;
  virtual VoDialogPresenter& dialogs() = 0;
};

class ReservationsController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The till's side; the controller starts once it has one.
  Q_PROPERTY(vel::ReservationsPorts* till READ till WRITE setTill NOTIFY tillChanged)
  // Reservations in the last page (0 while there is none), at most 50.
  Q_PROPERTY(int count READ count NOTIFY changed)
  Q_PROPERTY(int pending READ pending NOTIFY changed)
  Q_PROPERTY(bool hasPage READ hasPage NOTIFY changed)

 public:
  static constexpr qint64 kPollMs = 60'000;

  explicit ReservationsController(QObject* parent = nullptr);
  // Over a client of its own (not started).
  explicit ReservationsController(std::shared_ptr<ReservationsRepo> repo, QObject* parent = nullptr);
  ~ReservationsController() override;

  ReservationsPorts* till() const { return till_; }
  void setTill(ReservationsPorts* till);
  int count() const { return page_ ? int(page_->items.size()) : 0; }
  int pending() const { return page_ ? page_->pending : 0; }
  bool hasPage() const { return page_.has_value(); }
  const std::optional<PosReservationsPage>& page() const { return page_; }
  std::shared_ptr<ReservationsRepo> repo() const { return repo_; }
  bool disposed() const { return disposed_; }
  bool polling() const { return timer_.isActive(); }

  // Loads at once and every 60 s.
  void start();
  // Stores the reply as the last page and tells; a failure is swallowed and
  // a reply after dispose is dropped.
  QCoro::Task<void> load();
  // The timer stopped; nothing is stored or told after.
  void dispose();

  // load(), not awaited (the list closed, a booking changed something).
  Q_INVOKABLE void reload();
  // listReady once there is a page: the last one, else one upcoming request
  // (a failure opens nothing).
  Q_INVOKABLE void openList();
  // With tables, bookingSheetWanted; without, the cashier is asked whether
  // to create a table (createTableWanted).
  Q_INVOKABLE void newBooking(bool hasTables);
  // The floor's booking was saved: load, then the list.
  Q_INVOKABLE void bookingSaved();

 signals:
  void tillChanged();
  void changed();
  void listReady();
  void bookingSheetWanted();
  void createTableWanted();

 private:
  static QCoro::Task<void> runLoad(QPointer<ReservationsController> self, std::shared_ptr<ReservationsRepo> repo);
  static QCoro::Task<void> runOpenList(QPointer<ReservationsController> self, std::shared_ptr<ReservationsRepo> repo);
  static QCoro::Task<void> runNoTables(QPointer<ReservationsController> self, QPointer<ReservationsPorts> till);
  static QCoro::Task<void> runSaved(QPointer<ReservationsController> self);

  QPointer<ReservationsPorts> till_;
  std::shared_ptr<ReservationsRepo> repo_;
  std::optional<PosReservationsPage> page_;
  ClockTimer timer_;
  bool started_ = false;
  bool disposed_ = false;
};

}  // namespace vel
