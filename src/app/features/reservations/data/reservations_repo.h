#pragma once
// The till's client of the table reservations under "/store/reservations":
// the first page of 50 upcoming ones, a day's offered times, the tables free
// at a start, create, update and the status actions. It keeps no state; the
// bearer token is read at each call through the till's HTTP helper, and
// reservation ids go into paths as one encoded segment each.
//
// Failures: upcoming, act and cancel throw ReservationsFailure with the
// cashier's message for the failure; availability, freeTables, create and
// update throw BookingRequestError with the client's error as it came, so
// the booking sheet reads the back end's own words. A reply of another
// shape throws ReservationsShapeError (TableSlotUnreadable for a slot
// without a start).
#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/http_helper.h"
#include "features/reservations/domain/reservation_records.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct ReservationsFailure {
  QString message;
};

struct ReservationsShapeError {
  QString what;
};

class ReservationsRepo {
 public:
  static constexpr int kPageSize = 50;

  explicit ReservationsRepo(HttpHelper& http) : http_(&http) {}
  virtual ~ReservationsRepo() = default;

  virtual QCoro::Task<PosReservationsPage> upcoming();
  virtual QCoro::Task<std::vector<TableSlot>> availability(QDateTime day, int partySize);
  virtual QCoro::Task<std::vector<TableChoice>> freeTables(std::optional<QString> excludeId, int partySize,
                                                           QDateTime start);
  // The body as the booking sheet builds it; "source" "pos" goes first.
  virtual QCoro::Task<PosReservation> create(nlohmann::ordered_json body);
  virtual QCoro::Task<PosReservation> update(QString id, nlohmann::ordered_json body);
  virtual QCoro::Task<void> act(QString id, QString action);
  QCoro::Task<void> cancel(QString id);

 private:
  QPointer<HttpHelper> http_;
};

}  // namespace vel
