#pragma once
// The salon's day board (the Bookings pane): today's appointments in one
// column per staff member, each card's quick status actions, and the one
// notice line above the board.
//
// AppointmentsCubit loads the day through the salon client it was made with
// and runs check-in, no-show and cancel, reloading after each one that went
// through. Only the latest load is shown: an older answer that comes last
// is dropped. A write keeps its "Idempotency-Key" until an answer comes, so
// the cashier's second tap after a lost answer acts once.
//
// AppointmentsBoard is what the view shows (made by AppointmentsScreen.qml
// over the till's SalonTill): it takes a new client each time it is built,
// the staff names once, the staff day strip, the columns and cards as list
// models, and asks before it cancels. A card or a strip block opens the
// appointment's ticket; a ticket's done, or a card's checkout, opens the
// checkout, whose order the till's split tender sheet then pays. New
// booking opens the booking sheet, whose appointments the notice names and
// whose first one's ticket then opens; Walk-in opens the walk-in sheet,
// after which the day is loaded again.
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/state/cubit.h"
#include "core/state/list_model.h"
#include "features/checkout/domain/split_tender.h"
#include "features/reservations/presentation/kit/booking_ui.h"
#include "features/salon/data/salon_repo.h"
#include "features/salon/domain/salon_records.h"
#include "features/salon/presentation/appointment_checkout.h"
#include "features/salon/presentation/appointment_ticket.h"
#include "features/salon/presentation/salon_booking_sheet.h"
#include "features/salon/presentation/salon_write_keys.h"
#include "features/salon/presentation/staff_day_strip.h"
#include "features/salon/presentation/walk_in_booking_sheet.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class VoDialogPresenter;

// The till's side of the salon screens: a new salon client for each
// screen, the questions to the cashier, the store currency, and taking
// payment for an order the back end made.
class SalonPorts : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
 public:
  using QObject::QObject;
  virtual std::shared_ptr<SalonRepo> newRepo() = 0;
  virtual VoDialogPresenter& dialogs() = 0;
  virtual BookingCurrency currency() = 0;
  // Whether a payment may be taken now (the shift's gate, which may ask).
  virtual QCoro::Task<bool> paymentAllowed() = 0;
  // The split tender sheet for the order; true once it was settled.
  virtual QCoro::Task<bool> pay(SplitTenderRequest request) = 0;
};

struct AppointmentsState {
  enum class Phase { loading, loaded, error };
  Phase phase = Phase::loading;
  // In the back end's order, when loaded.
  std::vector<AppointmentModel> appointments;
  // The cashier's text, when failed.
  QString message;
  bool operator==(const AppointmentsState&) const = default;
};

// Staff ids in the order each first comes in the list, with that staff
// member's appointments by start; an empty id is a group of its own.
std::vector<std::pair<QString, std::vector<AppointmentModel>>> appointmentsByStaff(
    const std::vector<AppointmentModel>& appointments);

// The staff the board names its columns by: those who are bookable or do
// at least one service, in the list's order.
std::vector<std::pair<QString, QString>> salonStaffNames(const std::vector<SalonStaffEntry>& staff);

// Whether the notice about new appointments `ids` no longer holds once
// `loaded` came: one of them was cancelled or not shown, or one shown
// before has gone. Adds those it sees to `seen`.
bool salonNoticeStale(const QSet<QString>& ids, QSet<QString>& seen, const std::vector<AppointmentModel>& loaded);

class AppointmentsCubit : public Cubit<AppointmentsState> {
  Q_OBJECT
 public:
  AppointmentsCubit(std::shared_ptr<SalonRepo> repo, std::shared_ptr<SalonWriteKeys> keys, QObject* parent = nullptr);
  ~AppointmentsCubit() override;

  const std::shared_ptr<SalonRepo>& repo() const { return repo_; }

  // Loading, then the day or the failure's text; never throws.
  QCoro::Task<void> load();
  // True once the back end took it (and the day was loaded again).
  QCoro::Task<bool> cancel(QString id);
  QCoro::Task<bool> noShow(QString id);
  QCoro::Task<bool> checkIn(QString id);
  // Writes whose answer has not come yet, by action and id.
  int keptKeys() const { return keys_->size(); }

 private:
  static QCoro::Task<void> runLoad(QPointer<AppointmentsCubit> self, std::shared_ptr<SalonRepo> repo, int ticket);
  static QCoro::Task<bool> runAction(QPointer<AppointmentsCubit> self, std::shared_ptr<SalonRepo> repo,
                                     std::shared_ptr<SalonWriteKeys> keys, QString id, QString action);

  std::shared_ptr<SalonRepo> repo_;
  std::shared_ptr<SalonWriteKeys> keys_;
  int loads_ = 0;
};

// One card as the board draws it, in the UI language.
struct SalonCardRow {
  QString apptId;
  QString timeRange;
  QString customer;
  QString services;
  QString statusLabel;
  QString badge;
  bool homeVisit = false;
  QString homeText;
  bool canCheckIn = false;
  bool canNoShow = false;
  bool canCheckout = false;
  bool canCancel = false;
  bool operator==(const SalonCardRow&) const = default;
};

SalonCardRow salonCardRowOf(const AppointmentModel& a, bool arabic);

struct SalonColumnRow {
  QString staffId;
  QString header;
  QObject* cards = nullptr;
  bool operator==(const SalonColumnRow&) const = default;
};

class AppointmentsBoard : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The till's side; the board starts once it has one.
  Q_PROPERTY(vel::SalonPorts* till READ till WRITE setTill NOTIFY tillChanged)
  // "loading", "loaded" or "error".
  Q_PROPERTY(QString phase READ phase NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* columns READ columns CONSTANT)
  Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed)
  // "info", "success" or "error".
  Q_PROPERTY(QString noticeTone READ noticeTone NOTIFY changed)
  // The appointment whose action is under way, or "".
  Q_PROPERTY(QString busyId READ busyId NOTIFY changed)
  Q_PROPERTY(vel::StaffDayStrip* strip READ strip CONSTANT)
  // The open ticket, checkout, booking or walk-in sheet, or null.
  Q_PROPERTY(vel::AppointmentTicket* ticket READ ticket NOTIFY sheetsChanged)
  Q_PROPERTY(vel::AppointmentCheckout* checkoutSheet READ checkoutSheet NOTIFY sheetsChanged)
  Q_PROPERTY(vel::SalonBookingSheetState* booking READ booking NOTIFY sheetsChanged)
  Q_PROPERTY(vel::WalkInBookingSheetState* walkInSheet READ walkInSheet NOTIFY sheetsChanged)

 public:
  explicit AppointmentsBoard(QObject* parent = nullptr);
  ~AppointmentsBoard() override;

  SalonPorts* till() const { return till_; }
  void setTill(SalonPorts* till);
  AppointmentsCubit* cubit() const { return cubit_.get(); }

  QString phase() const;
  QString errorText() const;
  bool empty() const;
  QAbstractItemModel* columns() { return &columns_; }
  const ListModel<SalonColumnRow>& columnList() const { return columns_; }
  // The cards of one staff member's column; null when there is none.
  const ListModel<SalonCardRow>* cardsOf(const QString& staffId) const;
  QString noticeText() const { return notice_.value_or(QString()); }
  QString noticeTone() const;
  QString busyId() const { return busyId_.value_or(QString()); }
  const std::vector<std::pair<QString, QString>>& staffNames() const { return staffNames_; }
  StaffDayStrip* strip() { return &strip_; }
  AppointmentTicket* ticket() const { return ticket_.data(); }
  AppointmentCheckout* checkoutSheet() const { return checkout_.data(); }
  SalonBookingSheetState* booking() const { return booking_.data(); }
  WalkInBookingSheetState* walkInSheet() const { return walkIn_.data(); }
  // Payments the split tender sheet is taking for an appointment's order.
  int paymentsUnderWay() const { return paying_; }

  // A new notice in place of the last; ids are the appointments it speaks
  // of, for the stale check of each load.
  void say(const QString& text, NoticeTone tone = NoticeTone::success, QSet<QString> ids = {});

  Q_INVOKABLE void refresh();
  Q_INVOKABLE void checkIn(const QString& id);
  Q_INVOKABLE void noShow(const QString& id);
  // Asks first; a refused cancel says so.
  Q_INVOKABLE void cancel(const QString& id);
  // The appointment's ticket; ignored while another sheet is open.
  Q_INVOKABLE void openTicket(const QString& id);
  // The checkout sheet of a checked-in appointment.
  Q_INVOKABLE void checkout(const QString& id);
  // The walk-in and booking sheets; ignored while another sheet is open.
  Q_INVOKABLE void walkIn();
  Q_INVOKABLE void newBooking();
  Q_INVOKABLE void closeNotice();
  // The cards again in the UI language.
  Q_INVOKABLE void relabel();

 signals:
  void tillChanged();
  void changed();
  void sheetsChanged();

 private:
  static QCoro::Task<void> runStaff(QPointer<AppointmentsBoard> self, std::shared_ptr<SalonRepo> repo);
  static QCoro::Task<void> runQuick(QPointer<AppointmentsBoard> self, QString id, QString action);
  static QCoro::Task<void> runCancel(QPointer<AppointmentsBoard> self, QPointer<SalonPorts> till, QString id);
  static QCoro::Task<void> runTicketEnd(QPointer<AppointmentsBoard> self, AppointmentModel shown,
                                        std::optional<TicketResult> result);
  static QCoro::Task<void> runPay(QPointer<AppointmentsBoard> self, QPointer<SalonPorts> till,
                                  SplitTenderRequest request);
  static QCoro::Task<void> runBooked(QPointer<AppointmentsBoard> self, std::vector<AppointmentModel> made);
  static QCoro::Task<void> runWalkInEnd(QPointer<AppointmentsBoard> self, bool booked);
  std::optional<AppointmentModel> loaded(const QString& id) const;
  bool sheetOpen() const { return ticket_ || checkout_ || booking_ || walkIn_; }
  void openTicketOf(AppointmentModel appointment);
  void openCheckout(AppointmentModel appointment);
  void bookingEnded();
  void walkInEnded();
  void ticketEnded();
  void checkoutOrderReady();
  void checkoutClosed();
  void stateCame();
  void rebuild();
  QString headerOf(const QString& staffId, const std::vector<AppointmentModel>& column) const;

  QPointer<SalonPorts> till_;
  std::shared_ptr<SalonRepo> repo_;
  std::shared_ptr<SalonWriteKeys> keys_ = std::make_shared<SalonWriteKeys>();
  std::unique_ptr<AppointmentsCubit> cubit_;
  StaffDayStrip strip_;
  // Children of the board, handed to QML; deleted later, once the view
  // has let go.
  QPointer<AppointmentTicket> ticket_;
  QPointer<AppointmentCheckout> checkout_;
  QPointer<SalonBookingSheetState> booking_;
  QPointer<WalkInBookingSheetState> walkIn_;
  int paying_ = 0;
  std::vector<std::pair<QString, QString>> staffNames_;
  ListModel<SalonColumnRow> columns_;
  std::map<QString, std::unique_ptr<ListModel<SalonCardRow>>> cards_;
  std::optional<QString> notice_;
  NoticeTone noticeTone_ = NoticeTone::success;
  QSet<QString> noticeIds_;
  QSet<QString> noticeSeen_;
  std::optional<QString> busyId_;
};

}  // namespace vel
