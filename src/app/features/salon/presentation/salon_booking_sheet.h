#pragma once
// The four-step booking of salon services ahead of time: the client (one
// found by the search, or a new one by name and phone), the services and
// who does each, the day and one of the chained free starts, then the
// confirmation with a note. The board opens one per new booking and, at its
// end, takes the appointments the back end made.
//
// Searches wait 350 ms after the last key (on the till's clock); the free
// times of a basket are asked one staff member after the other. Only the
// latest answer counts: clients of an older search, or times of an older
// day or basket, that come last are dropped. The booking keeps one
// "Idempotency-Key" while the choices it sends stay the same, so a confirm
// pressed again after a lost answer books once.
#include <QtCore/QDateTime>
#include <QtCore/QHash>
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
#include "core/time/clock.h"
#include "features/reservations/presentation/kit/booking_ui.h"
#include "features/salon/data/salon_repo.h"
#include "features/salon/domain/salon_booking_planner.h"
#include "features/salon/domain/salon_records.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

// One request's "Idempotency-Key", kept while the body sent stays the same:
// the same choices sent again go with the key of the first try.
class SalonBodyKey {
 public:
  QString keyFor(const nlohmann::ordered_json& body);

 private:
  std::optional<nlohmann::ordered_json> body_;
  QString key_;
};

struct SalonClientRow {
  QString clientKey;
  QString name;
  QString phone;
  QString visits;
  QString noShows;
  bool selected = false;
  bool operator==(const SalonClientRow&) const = default;
};

struct SalonServiceRow {
  QString serviceId;
  QString name;
  QString subtitle;
  bool tickable = false;
  bool chosen = false;
  QStringList staffIds;
  QStringList staffNames;
  QString staffChosen;
  bool operator==(const SalonServiceRow&) const = default;
};

struct SalonSlotRow {
  int index = 0;
  QString label;
  bool selected = false;
  bool operator==(const SalonSlotRow&) const = default;
};

struct SalonConfirmLine {
  QString key;
  QString name;
  QString detail;
  QString price;
  bool operator==(const SalonConfirmLine&) const = default;
};

// "HH:mm – HH:mm", read left to right in every language.
QString salonSlotLabel(const QDateTime& start, const QDateTime& end);

class SalonBookingSheetState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the board opens the booking sheet")
  // 0 client, 1 services, 2 time, 3 confirm.
  Q_PROPERTY(int step READ step NOTIFY changed)
  Q_PROPERTY(bool isNewClient READ isNewClient WRITE setNewClient NOTIFY changed)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
  Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY changed)
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
  Q_PROPERTY(bool searching READ searching NOTIFY changed)
  Q_PROPERTY(bool noClients READ noClients NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* clients READ clients CONSTANT)
  // "loading", "error", "empty" or "ready".
  Q_PROPERTY(QString servicesPhase READ servicesPhase NOTIFY changed)
  Q_PROPERTY(QString servicesError READ servicesError NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* services READ services CONSTANT)
  Q_PROPERTY(QDateTime day READ day NOTIFY changed)
  Q_PROPERTY(bool loadingOptions READ loadingOptions NOTIFY changed)
  Q_PROPERTY(QString optionsError READ optionsError NOTIFY changed)
  Q_PROPERTY(bool noSlots READ noSlots NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* options READ options CONSTANT)
  Q_PROPERTY(QString clientName READ clientName NOTIFY changed)
  Q_PROPERTY(QString clientPhone READ clientPhone NOTIFY changed)
  Q_PROPERTY(QString whenText READ whenText NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* lines READ lines CONSTANT)
  Q_PROPERTY(QString totalLabel READ totalLabel NOTIFY changed)
  Q_PROPERTY(QString totalPrice READ totalPrice NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(QString bookError READ bookError NOTIFY changed)
  Q_PROPERTY(bool canNext READ canNext NOTIFY changed)
  Q_PROPERTY(QString nextLabel READ nextLabel NOTIFY changed)
  Q_PROPERTY(bool isFinished READ isFinished NOTIFY changed)

 public:
  static constexpr int kSearchDelayMs = 350;
  static constexpr int kNotesMax = 500;
  static constexpr int kMinPhone = 8;
  // A start this long past is still offered.
  static constexpr qint64 kLateStartSeconds = 5 * 60;
  enum Step { client = 0, servicesStep = 1, time = 2, confirm = 3 };

  SalonBookingSheetState(std::shared_ptr<SalonRepo> repo, std::optional<BookingCurrency> currency,
                         QObject* parent = nullptr);
  ~SalonBookingSheetState() override;

  int step() const { return step_; }
  bool isNewClient() const { return newClient_; }
  void setNewClient(bool fresh);
  QString name() const { return name_; }
  void setName(const QString& name);
  QString phone() const { return phone_; }
  void setPhone(const QString& phone);
  QString notes() const { return notes_; }
  // Cut at 500 characters.
  void setNotes(const QString& notes);
  QString search() const { return search_; }
  // Searches once the keys have rested 350 ms.
  void setSearch(const QString& text);
  bool searching() const { return searching_; }
  bool noClients() const { return !searching_ && clientsFound_.empty(); }
  QAbstractItemModel* clients() { return &clientRows_; }
  QString servicesPhase() const;
  QString servicesError() const { return servicesError_.value_or(QString()); }
  QAbstractItemModel* services() { return &serviceRows_; }
  QDateTime day() const { return day_; }
  bool loadingOptions() const { return loadingOptions_; }
  QString optionsError() const { return optionsError_.value_or(QString()); }
  bool noSlots() const { return !loadingOptions_ && !optionsError_ && options_.empty(); }
  QAbstractItemModel* options() { return &optionRows_; }
  QString clientName() const;
  QString clientPhone() const;
  QString whenText() const;
  QAbstractItemModel* lines() { return &lineRows_; }
  QString totalLabel() const;
  QString totalPrice() const;
  bool saving() const { return saving_; }
  QString bookError() const { return bookError_.value_or(QString()); }
  bool canNext() const;
  QString nextLabel() const;
  bool isFinished() const { return finished_; }

  // Set once finished: the appointments made, or nothing when dismissed.
  const std::optional<std::vector<AppointmentModel>>& result() const { return result_; }
  const std::vector<SalonServiceModel>& chosenServices() const { return chosen_; }
  const QHash<QString, QString>& staffChoice() const { return staffBy_; }
  const std::vector<BookingSlotOption>& offered() const { return options_; }
  const ListModel<SalonClientRow>& clientList() const { return clientRows_; }
  const ListModel<SalonServiceRow>& serviceList() const { return serviceRows_; }
  const ListModel<SalonSlotRow>& optionList() const { return optionRows_; }
  const ListModel<SalonConfirmLine>& lineList() const { return lineRows_; }
  std::optional<int> chosenOption() const { return option_; }

  Q_INVOKABLE void selectClient(const QString& clientKey);
  Q_INVOKABLE void toggle(const QString& serviceId);
  Q_INVOKABLE void chooseStaff(const QString& serviceId, const QString& staffId);
  Q_INVOKABLE void pickDay(const QDateTime& day);
  Q_INVOKABLE void chooseOption(int index);
  Q_INVOKABLE void next();
  Q_INVOKABLE void back();
  // Dragged down, tapped outside or closed: nothing was booked.
  Q_INVOKABLE void dismiss();
  // The texts again in the UI language.
  Q_INVOKABLE void relabel();

 signals:
  void changed();
  void finished();

 private:
  static QCoro::Task<void> runServices(QPointer<SalonBookingSheetState> self, std::shared_ptr<SalonRepo> repo);
  static QCoro::Task<void> runSearch(QPointer<SalonBookingSheetState> self, std::shared_ptr<SalonRepo> repo,
                                     QString text, int ticket);
  static QCoro::Task<void> runOptions(QPointer<SalonBookingSheetState> self, std::shared_ptr<SalonRepo> repo,
                                      std::vector<BookingSegmentPlan> plans, QString day, int ticket);
  static QCoro::Task<void> runBook(QPointer<SalonBookingSheetState> self, std::shared_ptr<SalonRepo> repo,
                                   nlohmann::ordered_json body, QString key);
  void searchNow();
  void loadOptions();
  void book();
  void finish(std::optional<std::vector<AppointmentModel>> result);
  const SalonClient* selectedClient() const;
  void rebuild();

  std::shared_ptr<SalonRepo> repo_;
  std::optional<BookingCurrency> currency_;
  int step_ = client;
  bool newClient_ = false;
  QString name_;
  QString phone_;
  QString notes_;
  QString search_;
  ClockTimer debounce_;
  std::vector<SalonClient> clientsFound_;
  bool searching_ = false;
  int searches_ = 0;
  std::optional<SalonClient> selected_;
  std::optional<std::vector<SalonServiceModel>> services_;
  std::optional<QString> servicesError_;
  std::vector<SalonServiceModel> chosen_;
  QHash<QString, QString> staffBy_;
  QDateTime day_;
  std::vector<BookingSlotOption> options_;
  bool loadingOptions_ = false;
  std::optional<QString> optionsError_;
  int optionLoads_ = 0;
  std::optional<int> option_;
  bool saving_ = false;
  std::optional<QString> bookError_;
  SalonBodyKey bookKey_;
  bool finished_ = false;
  std::optional<std::vector<AppointmentModel>> result_;
  ListModel<SalonClientRow> clientRows_;
  ListModel<SalonServiceRow> serviceRows_;
  ListModel<SalonSlotRow> optionRows_;
  ListModel<SalonConfirmLine> lineRows_;
};

}  // namespace vel
