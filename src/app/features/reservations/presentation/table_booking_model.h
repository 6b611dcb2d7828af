#pragma once
// The table booking sheet's model (TableBookingSheet): a new reservation or
// the edit of one. The party (1 to 50), the day of the 14-day strip, a start
// among the day's offered times or any other time, a table among those free
// at that start (or none: any free table when creating), and the guest's
// name, phone and notes; saved through the controller's client and handed
// back to whoever opened the sheet. Of loads that overlap (quick changes of
// the day, the party or the time), the reply of the latest request wins; a
// reply after the sheet closed changes nothing.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/state/list_model.h"
#include "features/reservations/domain/reservation_records.h"
#include "features/reservations/presentation/reservations_controller.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct BookingSlotChip {
  int index = 0;
  QString time;
  QString label;
  bool available = false;
  bool selected = false;
  bool operator==(const BookingSlotChip&) const = default;
};

struct BookingTableChip {
  QString tableId;
  QString label;
  bool free = false;
  bool selected = false;
  bool operator==(const BookingTableChip&) const = default;
};

class TableBookingModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::ReservationsController* controller READ controller WRITE setController NOTIFY changed)
  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(int party READ party NOTIFY changed)
  Q_PROPERTY(QString partyLabel READ partyLabel NOTIFY changed)
  Q_PROPERTY(QDateTime day READ day NOTIFY changed)
  Q_PROPERTY(bool hasStart READ hasStart NOTIFY changed)
  Q_PROPERTY(QString extraChip READ extraChip NOTIFY changed)
  Q_PROPERTY(bool slotsSpinner READ slotsSpinner NOTIFY changed)
  Q_PROPERTY(QString slotsError READ slotsError NOTIFY changed)
  Q_PROPERTY(bool noSlots READ noSlots NOTIFY changed)
  Q_PROPERTY(bool tablesBar READ tablesBar NOTIFY changed)
  Q_PROPERTY(bool showAuto READ showAuto NOTIFY changed)
  Q_PROPERTY(QString autoLabel READ autoLabel NOTIFY changed)
  Q_PROPERTY(bool autoSelected READ autoSelected NOTIFY changed)
  Q_PROPERTY(bool noFit READ noFit NOTIFY changed)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
  Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* slotChips READ slotChips CONSTANT)
  Q_PROPERTY(QAbstractItemModel* tableChips READ tableChips CONSTANT)

 public:
  static constexpr int kMaxParty = 50;
  static constexpr int kNotesMax = 500;

  explicit TableBookingModel(QObject* parent = nullptr);
  ~TableBookingModel() override;

  ReservationsController* controller() const { return controller_; }
  void setController(ReservationsController* controller);
  // Opening: a new reservation (2 guests, today), or the edit of `r`.
  Q_INVOKABLE void startNew();
  void startEditing(const PosReservation& r);

  bool editing() const { return editing_; }
  QString title() const;
  int party() const { return party_; }
  QString partyLabel() const;
  QDateTime day() const { return day_; }
  bool hasStart() const { return start_.has_value(); }
  const std::optional<QDateTime>& start() const { return start_; }
  QString extraChip() const;
  bool slotsSpinner() const { return slotsLoading_ && !slots_; }
  QString slotsError() const { return slotsError_.value_or(QString()); }
  bool noSlots() const;
  bool tablesBar() const { return tablesLoading_ && !tables_; }
  bool showAuto() const { return !editing_ || !tableId_; }
  QString autoLabel() const;
  bool autoSelected() const { return !tableId_; }
  bool noFit() const;
  const std::optional<QString>& chosenTable() const { return tableId_; }
  QString name() const { return name_; }
  void setName(const QString& v);
  QString phone() const { return phone_; }
  void setPhone(const QString& v);
  QString notes() const { return notes_; }
  void setNotes(const QString& v);
  bool saving() const { return saving_; }
  QString error() const { return error_.value_or(QString()); }
  QString saveLabel() const;
  QAbstractItemModel* slotChips() { return &slotChips_; }
  QAbstractItemModel* tableChips() { return &tableChips_; }
  const ListModel<BookingSlotChip>& slotRows() const { return slotChips_; }
  const ListModel<BookingTableChip>& tableRows() const { return tableChips_; }
  const std::optional<PosReservation>& savedReservation() const { return saved_; }
  // The body save() sends.
  nlohmann::ordered_json body() const;

  Q_INVOKABLE void setParty(int party);
  Q_INVOKABLE void setDay(const QDateTime& day);
  Q_INVOKABLE void pickSlot(int index);
  // The other-time picker's hour and minute on the sheet's day, local time.
  Q_INVOKABLE void pickTime(int hour, int minute);
  // Where the other-time picker opens: the chosen start, else in 30 minutes.
  Q_INVOKABLE int pickerHour() const;
  Q_INVOKABLE int pickerMinute() const;
  Q_INVOKABLE void pickTable(const QString& tableId);
  Q_INVOKABLE void pickAuto();
  Q_INVOKABLE void save();
  // The sheet went: nothing is applied after.
  Q_INVOKABLE void close();
  Q_INVOKABLE void relabel();

 signals:
  void changed();
  // Saved: the sheet closes and hands back savedReservation().
  void done();

 private:
  static QCoro::Task<void> runSlots(QPointer<TableBookingModel> self, quint64 turn);
  static QCoro::Task<void> runTables(QPointer<TableBookingModel> self, quint64 turn);
  static QCoro::Task<void> runSave(QPointer<TableBookingModel> self);
  void loadSlots();
  void loadTables();
  void chooseStart(const QDateTime& start);
  void rebuild();

  QPointer<ReservationsController> controller_;
  bool editing_ = false;
  std::optional<PosReservation> edited_;
  int party_ = 2;
  QDateTime day_;
  std::optional<QDateTime> start_;
  std::optional<std::vector<TableSlot>> slots_;
  QDateTime slotsDay_;  // the day slots_ were offered for
  bool slotsLoading_ = false;
  std::optional<QString> slotsError_;
  std::optional<std::vector<TableChoice>> tables_;
  bool tablesLoading_ = false;
  std::optional<QString> tableId_;
  QString name_;
  QString phone_;
  QString notes_;
  bool saving_ = false;
  std::optional<QString> error_;
  std::optional<PosReservation> saved_;
  bool closed_ = false;
  quint64 slotsTurn_ = 0;
  quint64 tablesTurn_ = 0;
  ListModel<BookingSlotChip> slotChips_;
  ListModel<BookingTableChip> tableChips_;
};

}  // namespace vel
