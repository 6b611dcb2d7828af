/*
 * Sends the salon's requests and turns the answers into models. Each method builds a path and a
 * request, awaits salonSend, lets salonAnswer sort out failed requests and then reads the body
 * through one of the data helpers. Failures leave as exceptions: SalonPathError before anything is
 * sent, BookingRequestError for a failed request and SalonShapeError for a body of the wrong form.
 * Reads carry no idempotency key, while writes take theirs from the caller. Nothing is cached
 * between calls.
 */
#include "features/salon/data/salon_repo.h"

#include <QCoroTask>

#include "core/network/api_path.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "features/reservations/presentation/kit/booking_ui.h"

namespace vel {

namespace {

using SalonRepoJson = nlohmann::ordered_json;

const QString kServicesPath = QStringLiteral("/store/services");
const QString kAppointmentsPath = QStringLiteral("/store/appointments");
// Today's list, check-in and checkout use this root; availability, creation and the general
// actions use the one above.
const QString kPosAppointmentsPath = QStringLiteral("/store/pos/appointments");

// The id as one encoded segment between the fixed parts, or a refusal
// before anything is sent.
QString salonPath(const QString& prefix, const QString& id, const QString& tail = QString())
{
  // An empty result means the id was refused, and the throw below keeps the request from going
  // out. With prefix "/store/services", id "7" and tail "recipe" the path is
  // /store/services/7/recipe.
  const auto path = tail.isEmpty() ? ApiPath::withId(prefix, id) : ApiPath::join(prefix, {id, tail});
  if (!path) throw SalonPathError{id};
  return *path;
}

// One request as the salon sends it; the key goes with a write.
HttpRequestOptions salonRequest(QByteArray method, QString path, HttpQuery query = {}, HttpBody body = {},
                                QString idempotencyKey = {})
{
  HttpRequestOptions request;
  request.method = std::move(method);
  request.path = std::move(path);
  request.query = std::move(query);
  if (!idempotencyKey.isEmpty()) request.headers.set("Idempotency-Key", idempotencyKey.toUtf8());
  request.body = std::move(body);
  return request;
}

// The request with the signed-in till's headers, or unsent once the helper
// is gone.
QCoro::Task<HttpResult> salonSend(QPointer<HttpHelper> http, HttpRequestOptions request)
{
  // The QPointer clears itself when the helper is destroyed, so it is tested before the first use,
  // and nothing here reads it after the wait.
  if (!http) co_return HttpHelper::unsent();
  HttpHeaders headers = http->tokenHeaders(http->token());
  // The till's headers are the base, and the request's own, such as the idempotency key, are
  // merged into them.
  headers.merge(request.headers);
  request.headers = std::move(headers);
  co_return co_await http->client().send(std::move(request));
}

// The answer is handed out by reference into the result. Each method therefore keeps the result in
// a local until its records are built; passing a temporary would leave the reference dangling.
const SalonRepoJson& salonAnswer(const HttpResult& r)
{
  if (!r) throw BookingRequestError{r.error()};
  return r.data();
}

// "data" as a list; absent or null reads as empty.
const SalonRepoJson& salonDataList(const SalonRepoJson& body)
{
  // Static because the function returns a reference. {} and {"data": null} both give this empty
  // list, while {"data": {}} and a bare list throw.
  static const SalonRepoJson kEmpty = SalonRepoJson::array();
  if (!body.is_object()) throw SalonShapeError{QStringLiteral("the answer is not an object")};
  const auto it = body.find("data");
  if (it == body.end() || it->is_null()) return kEmpty;
  if (!it->is_array()) throw SalonShapeError{QStringLiteral("\"data\" is not a list")};
  return *it;
}

// Stricter than salonDataList: a missing or null "data" throws too, as one record is expected and
// there is no empty form of it.
const SalonRepoJson& salonDataObject(const SalonRepoJson& body)
{
  const auto it = body.is_object() ? body.find("data") : body.end();
  if (!body.is_object() || it == body.end() || !it->is_object())
    throw SalonShapeError{QStringLiteral("\"data\" is not an object")};
  return *it;
}

std::vector<StaffAvailability> salonAvailabilityOf(const SalonRepoJson& body)
{
  // Availability may come as a bare list or under "data". The bare list has to be tested first,
  // since salonDataList throws on anything but an object.
  if (body.is_array()) return salonRecordsOf<StaffAvailability>(body);
  return salonRecordsOf<StaffAvailability>(salonDataList(body));
}

}  // namespace

// Keeps only the address and doesn't own the helper; salonSend tests it again on each request.
SalonRepoImpl::SalonRepoImpl(HttpHelper& http) : http_(&http) {}

QCoro::Task<std::vector<SalonServiceModel>> SalonRepoImpl::listServices()
{
  HttpQuery query{{QStringLiteral("active_only"), QStringLiteral("1")}};
  HttpRequestOptions request = salonRequest("GET", kServicesPath, std::move(query));
  const HttpResult r = co_await salonSend(http_, std::move(request));
  co_return salonRecordsOf<SalonServiceModel>(salonDataList(salonAnswer(r)));
}

QCoro::Task<std::vector<ServiceRecipeItem>> SalonRepoImpl::serviceRecipe(QString serviceId)
{
  const QString path = salonPath(kServicesPath, serviceId, QStringLiteral("recipe"));
  HttpRequestOptions request = salonRequest("GET", path);
  const HttpResult r = co_await salonSend(http_, std::move(request));
  co_return salonRecordsOf<ServiceRecipeItem>(salonDataList(salonAnswer(r)));
}

QCoro::Task<std::vector<SalonStaffEntry>> SalonRepoImpl::salonStaff()
{
  const QString path = QStringLiteral("/store/salon/staff");
  HttpRequestOptions request = salonRequest("GET", path);
  const HttpResult r = co_await salonSend(http_, std::move(request));
  co_return salonRecordsOf<SalonStaffEntry>(salonDataList(salonAnswer(r)));
}

QCoro::Task<std::vector<SalonClient>> SalonRepoImpl::searchClients(QString search)
{
  HttpQuery query;
  // A blank search sends no parameter at all; " 050 " is sent as "050".
  if (!search.trimmed().isEmpty()) query.push_back({QStringLiteral("search"), search.trimmed()});
  const QString path = QStringLiteral("/store/salon/clients");
  HttpRequestOptions request = salonRequest("GET", path, std::move(query));
  const HttpResult r = co_await salonSend(http_, std::move(request));
  co_return salonRecordsOf<SalonClient>(salonDataList(salonAnswer(r)));
}

QCoro::Task<std::vector<StaffAvailability>> SalonRepoImpl::availability(QString date, QString serviceId,
                                                                        std::optional<QString> staffUserId)
{
  HttpQuery query{{QStringLiteral("service_id"), serviceId},
                  {QStringLiteral("date"), date},
                  {QStringLiteral("location_type"), QStringLiteral("salon")}};
  // Left out when no staff member is given. An empty but present id would still be sent.
  if (staffUserId) query.push_back({QStringLiteral("staff_user_id"), *staffUserId});
  const QString path = kAppointmentsPath + QStringLiteral("/availability");
  HttpRequestOptions request = salonRequest("GET", path, std::move(query));
  const HttpResult r = co_await salonSend(http_, std::move(request));
  co_return salonAvailabilityOf(salonAnswer(r));
}

QCoro::Task<std::vector<StaffAvailability>> SalonRepoImpl::basketAvailability(QString date, QStringList serviceIds,
                                                                              QString staffUserId)
{
  HttpQuery query;
  // The key is repeated once per service, in basket order: ids 3 and 5 give two "service_ids[]"
  // entries. Unlike in availability(), the staff id is always sent.
  for (const QString& id : serviceIds) query.push_back({QStringLiteral("service_ids[]"), id});
  query.push_back({QStringLiteral("date"), date});
  query.push_back({QStringLiteral("location_type"), QStringLiteral("salon")});
  query.push_back({QStringLiteral("staff_user_id"), staffUserId});
  const QString path = kAppointmentsPath + QStringLiteral("/availability");
  HttpRequestOptions request = salonRequest("GET", path, std::move(query));
  const HttpResult r = co_await salonSend(http_, std::move(request));
  co_return salonAvailabilityOf(salonAnswer(r));
}

QCoro::Task<std::vector<AppointmentModel>> SalonRepoImpl::todayAppointments()
{
  const QString path = kPosAppointmentsPath + QStringLiteral("/today");
  HttpRequestOptions request = salonRequest("GET", path);
  const HttpResult r = co_await salonSend(http_, std::move(request));
  co_return salonRecordsOf<AppointmentModel>(salonDataList(salonAnswer(r)));
}

QCoro::Task<AppointmentModel> SalonRepoImpl::createAppointment(SalonRepoJson body, QString idempotencyKey)
{
  // The key is passed on as given and none is made here, so a repeated attempt can be recognised
  // as the same write only if the caller passes the same key again.
  HttpRequestOptions request = salonRequest("POST", kAppointmentsPath, {}, HttpBody(std::move(body)),
                                          std::move(idempotencyKey));
  const HttpResult r = co_await salonSend(http_, std::move(request));
  co_return AppointmentModel::fromJson(salonDataObject(salonAnswer(r)));
}

// Posts to the same path as createAppointment but can return several appointments, for a booking
// the server answers as a group.
QCoro::Task<std::vector<AppointmentModel>> SalonRepoImpl::createBooking(SalonRepoJson body, QString idempotencyKey)
{
  HttpRequestOptions request = salonRequest("POST", kAppointmentsPath, {}, HttpBody(std::move(body)),
                                          std::move(idempotencyKey));
  const HttpResult r = co_await salonSend(http_, std::move(request));
  const SalonRepoJson& answer = salonAnswer(r);
  // A filled "group" wins over "data": three entries give three models. When it is missing, empty
  // or no list, the single appointment under "data" is returned as a list of one.
  const auto group = answer.is_object() ? answer.find("group") : answer.end();
  if (answer.is_object() && group != answer.end() && group->is_array() && !group->empty())
    co_return salonRecordsOf<AppointmentModel>(*group);
  co_return std::vector<AppointmentModel>{AppointmentModel::fromJson(salonDataObject(answer))};
}

QCoro::Task<AppointmentModel> SalonRepoImpl::appointmentAction(QString id, QString action, QString idempotencyKey)
{
  const QString path = salonPath(kAppointmentsPath, id);
  // The double braces make an object with one pair; single braces would make a list of two texts.
  SalonRepoJson body{{"action", action.toStdString()}};
  HttpRequestOptions request = salonRequest("PATCH", path, {}, HttpBody(std::move(body)),
                                          std::move(idempotencyKey));
  const HttpResult r = co_await salonSend(http_, std::move(request));
  co_return AppointmentModel::fromJson(salonDataObject(salonAnswer(r)));
}

QCoro::Task<AppointmentModel> SalonRepoImpl::checkIn(QString id, QString idempotencyKey)
{
  const QString path = salonPath(kPosAppointmentsPath, id, QStringLiteral("check-in"));
  // Check-in passes no body, only the key, while checkout sends an empty JSON object.
  HttpRequestOptions request = salonRequest("PATCH", path, {}, {}, std::move(idempotencyKey));
  const HttpResult r = co_await salonSend(http_, std::move(request));
  co_return AppointmentModel::fromJson(salonDataObject(salonAnswer(r)));
}

QCoro::Task<SalonRepoJson> SalonRepoImpl::checkout(QString id, QString idempotencyKey)
{
  const QString path = salonPath(kPosAppointmentsPath, id, QStringLiteral("checkout"));
  HttpRequestOptions request = salonRequest("POST", path, {}, HttpBody(SalonRepoJson::object()),
                                          std::move(idempotencyKey));
  const HttpResult r = co_await salonSend(http_, std::move(request));
  // Copied on purpose: the helper's reference points into the local result, which is gone once the
  // coroutine ends. The data is returned as raw JSON, not as a model.
  co_return SalonRepoJson(salonDataObject(salonAnswer(r)));
}

}  // namespace vel
