#pragma once
// The upcoming reservations list's model, made by ReservationsListSheet over
// the floor view's controller: the rows of the page it opened with, the
// busy row, and the one notice. Confirm, seat and cancel go through the
// controller's client; after every change the list asks the page again and
// has the controller reload, so the chip and the list show the same page.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "core/state/list_model.h"
#include "features/reservations/domain/reservation_records.h"
#include "features/reservations/presentation/kit/booking_ui.h"
#include "features/reservations/presentation/reservations_controller.h"
#include "features/reservations/presentation/table_booking_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {


struct ReservationRow {
  QString resvId;
  QString time;
  QString day;
  QString name;
  QString detail;
  QString notes;
  bool canEdit = false;
  bool canCancel = false;
  // "confirm", "seat" or "".
  QString action;
  QString actionLabel;
  bool operator==(const ReservationRow&) const = default;
};

// One row as the list shows it, in the UI language.
ReservationRow reservationRowOf(const PosReservation& r, bool arabic);

class ReservationsListModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::ReservationsController* controller READ controller WRITE setController NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
  Q_PROPERTY(QString busyId READ busyId NOTIFY changed)
  Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed)
  // "info", "success" or "error".
  Q_PROPERTY(QString noticeTone READ noticeTone NOTIFY changed)

 public:
  explicit ReservationsListModel(QObject* parent = nullptr);
  ~ReservationsListModel() override;

  ReservationsController* controller() const { return controller_; }
  // Takes the controller's last page as the rows.
  void setController(ReservationsController* controller);
  QAbstractItemModel* rows() { return &rows_; }
  const ListModel<ReservationRow>& rowList() const { return rows_; }
  QString busyId() const { return busyId_.value_or(QString()); }
  QString noticeText() const { return noticeText_.value_or(QString()); }
  QString noticeTone() const;
  const std::optional<QString>& noticeReservation() const { return noticeResv_; }

  Q_INVOKABLE void act(const QString& id, const QString& action);
  // Asks first; a confirmed cancel runs as act.
  Q_INVOKABLE void cancel(const QString& id);
  Q_INVOKABLE void closeNotice();
  // The booking sheet set up to edit the row's reservation, or for a new one.
  Q_INVOKABLE bool prepareEdit(vel::TableBookingModel* sheet, const QString& id) const;
  Q_INVOKABLE void prepareNew(vel::TableBookingModel* sheet) const;
  // The sheet handed back a saved reservation.
  Q_INVOKABLE void saved(vel::TableBookingModel* sheet);
  // The rows again in the UI language.
  Q_INVOKABLE void relabel();

 signals:
  void changed();

 private:
  static QCoro::Task<void> runAct(QPointer<ReservationsListModel> self, QString id, QString action, bool cancelling);
  static QCoro::Task<void> runCancel(QPointer<ReservationsListModel> self, QString id);
  static QCoro::Task<void> runSaved(QPointer<ReservationsListModel> self, bool editing, PosReservation made);
  // The page again, then the controller's load; a failure reaches the caller.
  static QCoro::Task<bool> refresh(QPointer<ReservationsListModel> self);
  void say(const QString& text, NoticeTone tone = NoticeTone::success, std::optional<QString> resv = std::nullopt);
  void show(std::vector<PosReservation> items);
  const PosReservation* find(const QString& id) const;

  QPointer<ReservationsController> controller_;
  std::vector<PosReservation> items_;
  ListModel<ReservationRow> rows_;
  std::optional<QString> busyId_;
  std::optional<QString> noticeText_;
  NoticeTone noticeTone_ = NoticeTone::success;
  std::optional<QString> noticeResv_;
};

}  // namespace vel
