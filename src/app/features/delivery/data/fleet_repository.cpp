/*
 * Sends the requests for the store's own drivers, their overview and the delivery switch, and
 * reads the answers into records. A repository method builds the path and the query or body, the
 * data source behind `remote_` wraps them in a DeliveryRequest for sendDeliveryRequest, and
 * guardDeliveryCall takes the resulting task together with the reader for its answer. No method
 * awaits anything itself: each passes the task on to its caller. No answer is stored in the
 * repository, so one call does not depend on an earlier one.
 */
#include <QCoroTask>

#include "features/delivery/data/delivery_guard.h"
#include "features/delivery/data/fleet_sources.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

const QString kFleetDriversPath = QStringLiteral("/store/fleet/drivers");

// The driver of an answer's "data", which the single-driver calls share.
FleetDriver fleetDriverInData(const Json& body) { return FleetDriver::fromJson(JsonRead::map(JsonRead::at(body, "data"))); }

}  // namespace

QString FleetPaths::driver(qint64 id) { return kFleetDriversPath + u'/' + QString::number(id); }
QString FleetPaths::deactivate(qint64 id) { return driver(id) + QStringLiteral("/deactivate"); }
QString FleetPaths::reactivate(qint64 id) { return driver(id) + QStringLiteral("/reactivate"); }
QString FleetPaths::resetPassword(qint64 id) { return driver(id) + QStringLiteral("/reset-password"); }

// The request's fields are filled by position (verb, path, query, body), so a change to their
// order in DeliveryRequest has to be followed here and in post and put.
QCoro::Task<RemoteAnswer> FleetRemoteDataSourceImpl::get(QString path, DeliveryQuery query)
{
  DeliveryRequest request{"GET", std::move(path), std::move(query), std::nullopt, {}};
  return sendDeliveryRequest(prefs_, client_, std::move(request));
}

QCoro::Task<RemoteAnswer> FleetRemoteDataSourceImpl::post(QString path, std::optional<Json> body)
{
  // The empty braces stand for a query without entries; `body` may be nullopt, which the
  // deactivate and reactivate calls use to post without a body.
  DeliveryRequest request{"POST", std::move(path), {}, std::move(body), {}};
  return sendDeliveryRequest(prefs_, client_, std::move(request));
}

QCoro::Task<RemoteAnswer> FleetRemoteDataSourceImpl::put(QString path, Json body)
{
  DeliveryRequest request{"PUT", std::move(path), {}, std::move(body), {}};
  return sendDeliveryRequest(prefs_, client_, std::move(request));
}

QCoro::Task<Result<Paged<FleetDriver>>> FleetRepositoryImpl::getDrivers(QString search, std::optional<QString> status)
{
  const QString trimmed = search.trimmed();
  // An entry without a value is meant to drop out of the request, so a null status asks for
  // drivers of every status. A search of "  ali " goes out as "ali", and one of only spaces
  // becomes nullopt. Page and size are fixed: further drivers are reached by narrowing the search,
  // not by paging.
  DeliveryQuery query{{QStringLiteral("status"), status},
                      {QStringLiteral("search"), trimmed.isEmpty() ? std::nullopt : std::optional(trimmed)},
                      {QStringLiteral("page"), QStringLiteral("1")},
                      {QStringLiteral("per_page"), QStringLiteral("50")}};
  return guardDeliveryCall<Paged<FleetDriver>>(remote_->get(kFleetDriversPath, std::move(query)), [](const Json& body) {
    return Paged<FleetDriver>::fromJson(body, &FleetDriver::fromJson);
  });
}

QCoro::Task<Result<FleetDriver>> FleetRepositoryImpl::createDriver(FleetDriverDraft draft)
{
  // The answer is read by the same function as for update, deactivate and reactivate, so each of
  // these four hands back the driver as the answer describes it, not the draft or id that was
  // sent.
  return guardDeliveryCall<FleetDriver>(remote_->post(kFleetDriversPath, draft.toJson()), &fleetDriverInData);
}

QCoro::Task<Result<FleetDriver>> FleetRepositoryImpl::updateDriver(qint64 id, FleetDriverDraft draft)
{
  return guardDeliveryCall<FleetDriver>(remote_->put(FleetPaths::driver(id), draft.toJson()), &fleetDriverInData);
}

QCoro::Task<Result<FleetDriver>> FleetRepositoryImpl::deactivateDriver(qint64 id)
{
  return guardDeliveryCall<FleetDriver>(remote_->post(FleetPaths::deactivate(id), std::nullopt), &fleetDriverInData);
}

QCoro::Task<Result<FleetDriver>> FleetRepositoryImpl::reactivateDriver(qint64 id)
{
  return guardDeliveryCall<FleetDriver>(remote_->post(FleetPaths::reactivate(id), std::nullopt), &fleetDriverInData);
}

QCoro::Task<Result<FleetPasswordReset>> FleetRepositoryImpl::resetPassword(qint64 id, std::optional<QString> password)
{
  // Starts as an object because a default Json is null: without a password the body is then {} and
  // not null. The password is not trimmed, so one made of spaces is sent as it stands; only null
  // and empty leave the key out.
  Json body = Json::object();
  if (password && !password->isEmpty()) body["password"] = password->toStdString();
  return guardDeliveryCall<FleetPasswordReset>(remote_->post(FleetPaths::resetPassword(id), std::move(body)),
                                               [](const Json& answer) {
                                                 return FleetPasswordReset::fromJson(
                                                     JsonRead::map(JsonRead::at(answer, "data")));
                                               });
}

QCoro::Task<Result<FleetOverview>> FleetRepositoryImpl::getOverview(std::optional<QString> dateFrom,
                                                                    std::optional<QString> dateTo)
{
  // Each end of the range is optional by itself; a null date leaves its entry without a value.
  DeliveryQuery query{{QStringLiteral("date_from"), dateFrom}, {QStringLiteral("date_to"), dateTo}};
  return guardDeliveryCall<FleetOverview>(
      remote_->get(QStringLiteral("/store/fleet/overview"), std::move(query)),
      [](const Json& body) { return FleetOverview::fromJson(JsonRead::map(JsonRead::at(body, "data"))); });
}

QCoro::Task<Result<FleetSettings>> FleetRepositoryImpl::setDeliveryEnabled(bool enabled)
{
  // The inner braces are a key and its value, which makes this the object
  // {"delivery_enabled":true}; with a single pair of braces it would be the array
  // ["delivery_enabled",true].
  Json body{{"delivery_enabled", enabled}};
  return guardDeliveryCall<FleetSettings>(
      remote_->put(QStringLiteral("/store/fleet/settings"), std::move(body)),
      [](const Json& answer) { return FleetSettings::fromJson(JsonRead::map(JsonRead::at(answer, "data"))); });
}

}  // namespace vel
