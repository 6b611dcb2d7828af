#pragma once
// The ticket of one appointment: the client, the time, the services with
// their staff, minutes and prices, the total with the home-service fee, the
// stock the services' recipes use, the notes, and the next step its status
// allows (confirm, arrived, cancel after asking, done). The board makes one
// per opened ticket and learns at its end whether to reload or to check the
// appointment out.
//
// An answer that brings the appointment back without its lines keeps the
// lines shown and takes only the new status. While an action runs, every
// action waits; each write keeps its key in the board's book until it is
// answered, so one retried after a lost answer acts once.
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/state/list_model.h"
#include "features/reservations/presentation/kit/booking_ui.h"
#include "features/salon/data/salon_repo.h"
#include "features/salon/domain/salon_records.h"
#include "features/salon/presentation/salon_write_keys.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class VoDialogPresenter;

enum class TicketResult { changed, checkout };

// One stock item the services use: the first recipe item seen for it, with
// the quantities of all summed.
struct SalonConsumedItem {
  ServiceRecipeItem item;
  Decimal quantity;
  bool operator==(const SalonConsumedItem&) const = default;
};

// Summed per stock item, in the order each first comes.
std::vector<SalonConsumedItem> salonConsumedOf(const std::vector<std::vector<ServiceRecipeItem>>& recipes);
// No decimals for a whole quantity, else exactly 2, then the unit; trimmed.
QString salonQuantityText(const Decimal& quantity, const std::optional<QString>& unit);
// Whoever does `line`: the staff list's name, else the appointment's own
// staff name when it is the appointment's staff member, else empty.
QString salonLineStaffName(const AppointmentServiceLine& line, const AppointmentModel& a,
                           const QHash<QString, QString>& staffNames);

struct SalonTicketLine {
  QString lineId;
  QString name;
  QString subtitle;
  QString price;
  bool operator==(const SalonTicketLine&) const = default;
};

struct SalonConsumedRow {
  QString stockItemId;
  QString name;
  QString quantity;
  bool operator==(const SalonConsumedRow&) const = default;
};

class AppointmentTicket : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the board opens a ticket")
  Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
  Q_PROPERTY(QString badge READ badge NOTIFY changed)
  Q_PROPERTY(QString customer READ customer NOTIFY changed)
  Q_PROPERTY(QString phone READ phone NOTIFY changed)
  Q_PROPERTY(QString whenText READ whenText NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* lines READ lines CONSTANT)
  Q_PROPERTY(QString totalLabel READ totalLabel NOTIFY changed)
  Q_PROPERTY(QString totalPrice READ totalPrice NOTIFY changed)
  // "loading", "failed", "none" or "items".
  Q_PROPERTY(QString consumedPhase READ consumedPhase NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* consumed READ consumed CONSTANT)
  Q_PROPERTY(QString consumedHint READ consumedHint NOTIFY changed)
  Q_PROPERTY(QString notes READ notes NOTIFY changed)
  Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed)
  Q_PROPERTY(QString noticeTone READ noticeTone NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
  Q_PROPERTY(bool canArrive READ canArrive NOTIFY changed)
  Q_PROPERTY(bool canDone READ canDone NOTIFY changed)
  Q_PROPERTY(bool canCancel READ canCancel NOTIFY changed)
  Q_PROPERTY(bool isFinished READ isFinished NOTIFY changed)

 public:
  AppointmentTicket(AppointmentModel appointment, std::shared_ptr<SalonRepo> repo,
                    std::shared_ptr<SalonWriteKeys> keys, VoDialogPresenter& dialogs,
                    std::optional<BookingCurrency> currency, QObject* parent = nullptr);
  ~AppointmentTicket() override;

  const AppointmentModel& appointment() const { return a_; }
  bool wasChanged() const { return changed_; }
  bool isFinished() const { return finished_; }
  // Set once finished: nothing when the sheet closed without a change.
  std::optional<TicketResult> result() const { return result_; }
  const std::optional<std::vector<SalonConsumedItem>>& consumedItems() const { return consumed_; }
  const ListModel<SalonTicketLine>& lineList() const { return lines_; }
  const ListModel<SalonConsumedRow>& consumedList() const { return consumedRows_; }

  QString statusLabel() const;
  QString badge() const;
  QString customer() const;
  QString phone() const;
  QString whenText() const;
  QAbstractItemModel* lines() { return &lines_; }
  QString totalLabel() const;
  QString totalPrice() const;
  QString consumedPhase() const;
  QAbstractItemModel* consumed() { return &consumedRows_; }
  QString consumedHint() const;
  QString notes() const { return a_.notes.value_or(QString()).trimmed().isEmpty() ? QString() : *a_.notes; }
  QString noticeText() const { return notice_.value_or(QString()); }
  QString noticeTone() const;
  bool busy() const { return busy_; }
  bool canConfirm() const { return a_.status == AppointmentStatus::booked; }
  bool canArrive() const
  {
    return a_.status == AppointmentStatus::booked || a_.status == AppointmentStatus::confirmed;
  }
  bool canDone() const { return a_.status == AppointmentStatus::checkedIn; }
  bool canCancel() const { return canArrive(); }

  Q_INVOKABLE void confirm();
  Q_INVOKABLE void arrive();
  // Asks first.
  Q_INVOKABLE void cancel();
  // Hands the appointment to the checkout.
  Q_INVOKABLE void done();
  // The close icon or button: "changed" once an action went through.
  Q_INVOKABLE void close();
  // Dragged down or tapped outside: nothing for the board to do.
  Q_INVOKABLE void dismiss();
  // The lines and texts again in the UI language.
  Q_INVOKABLE void relabel();

  QCoro::Task<void> cancelFlow();

 signals:
  void changed();
  void finished();

 private:
  enum class Act { confirm, checkIn, cancel };
  static QCoro::Task<void> loadStaff(QPointer<AppointmentTicket> self, std::shared_ptr<SalonRepo> repo);
  static QCoro::Task<void> loadConsumed(QPointer<AppointmentTicket> self, std::shared_ptr<SalonRepo> repo,
                                        std::vector<QString> serviceIds);
  static QCoro::Task<void> runAction(QPointer<AppointmentTicket> self, Act act);
  void finish(std::optional<TicketResult> result);
  void rebuild();

  AppointmentModel a_;
  std::shared_ptr<SalonRepo> repo_;
  std::shared_ptr<SalonWriteKeys> keys_;
  VoDialogPresenter& dialogs_;
  std::optional<BookingCurrency> currency_;
  bool changed_ = false;
  QHash<QString, QString> staffNames_;
  std::optional<std::vector<SalonConsumedItem>> consumed_;
  bool consumedFailed_ = false;
  bool busy_ = false;
  std::optional<QString> notice_;
  NoticeTone noticeTone_ = NoticeTone::success;
  bool finished_ = false;
  std::optional<TicketResult> result_;
  ListModel<SalonTicketLine> lines_;
  ListModel<SalonConsumedRow> consumedRows_;
};

}  // namespace vel
