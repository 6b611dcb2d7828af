#pragma once
// The salon's one way to the back end: the services and a service's stock
// recipe, the staff, the client search, free slots, today's appointments,
// new appointments and bookings, the status actions, check-in and checkout.
// It keeps nothing between calls: the board makes one for each time it is
// built and hands it to the sheets it opens.
//
// Failures: a request that failed on the way or was refused throws
// BookingRequestError (the client's error as it came); an answer of another
// shape throws SalonShapeError; an id that cannot be one path segment
// (empty, "." or "..") throws SalonPathError before anything is sent.
// Writes carry the caller's "Idempotency-Key", so a write retried after its
// answer was lost acts once.
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/salon/domain/salon_records.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

struct SalonPathError {
  QString id;
};

class SalonRepo {
 public:
  virtual ~SalonRepo() = default;

  virtual QCoro::Task<std::vector<SalonServiceModel>> listServices() = 0;
  virtual QCoro::Task<std::vector<ServiceRecipeItem>> serviceRecipe(QString serviceId) = 0;
  virtual QCoro::Task<std::vector<SalonStaffEntry>> salonStaff() = 0;
  // The text trimmed; a blank one asks with no search at all.
  virtual QCoro::Task<std::vector<SalonClient>> searchClients(QString search) = 0;
  // date: yyyy-MM-dd.
  virtual QCoro::Task<std::vector<StaffAvailability>> availability(QString date, QString serviceId,
                                                                   std::optional<QString> staffUserId) = 0;
  virtual QCoro::Task<std::vector<StaffAvailability>> basketAvailability(QString date, QStringList serviceIds,
                                                                         QString staffUserId) = 0;
  // In the back end's order.
  virtual QCoro::Task<std::vector<AppointmentModel>> todayAppointments() = 0;
  virtual QCoro::Task<AppointmentModel> createAppointment(nlohmann::ordered_json body, QString idempotencyKey) = 0;
  // One appointment per one the back end made ("group"), else the one.
  virtual QCoro::Task<std::vector<AppointmentModel>> createBooking(nlohmann::ordered_json body,
                                                                   QString idempotencyKey) = 0;
  // action: "confirm", "cancel" or "no_show".
  virtual QCoro::Task<AppointmentModel> appointmentAction(QString id, QString action, QString idempotencyKey) = 0;
  virtual QCoro::Task<AppointmentModel> checkIn(QString id, QString idempotencyKey) = 0;
  // The answer's "data" as it came.
  virtual QCoro::Task<nlohmann::ordered_json> checkout(QString id, QString idempotencyKey) = 0;
};

class SalonRepoImpl final : public SalonRepo {
 public:
  explicit SalonRepoImpl(HttpHelper& http);

  QCoro::Task<std::vector<SalonServiceModel>> listServices() override;
  QCoro::Task<std::vector<ServiceRecipeItem>> serviceRecipe(QString serviceId) override;
  QCoro::Task<std::vector<SalonStaffEntry>> salonStaff() override;
  QCoro::Task<std::vector<SalonClient>> searchClients(QString search) override;
  QCoro::Task<std::vector<StaffAvailability>> availability(QString date, QString serviceId,
                                                           std::optional<QString> staffUserId) override;
  QCoro::Task<std::vector<StaffAvailability>> basketAvailability(QString date, QStringList serviceIds,
                                                                 QString staffUserId) override;
  QCoro::Task<std::vector<AppointmentModel>> todayAppointments() override;
  QCoro::Task<AppointmentModel> createAppointment(nlohmann::ordered_json body, QString idempotencyKey) override;
  QCoro::Task<std::vector<AppointmentModel>> createBooking(nlohmann::ordered_json body,
                                                           QString idempotencyKey) override;
  QCoro::Task<AppointmentModel> appointmentAction(QString id, QString action, QString idempotencyKey) override;
  QCoro::Task<AppointmentModel> checkIn(QString id, QString idempotencyKey) override;
  QCoro::Task<nlohmann::ordered_json> checkout(QString id, QString idempotencyKey) override;

 private:
  QPointer<HttpHelper> http_;
};

}  // namespace vel
