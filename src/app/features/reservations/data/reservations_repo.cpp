/*
 * Sends reservation calls to the store's back end and turns the replies into models or exceptions.
 * Each method builds its path and query or body, awaits the call, then passes the result through a
 * helper that throws on failure and another that checks the shape of "data". Callers meet two
 * failure styles: listing upcoming reservations and changing a status throw a plain message, while
 * availability, free tables, create and update throw the request error itself. A reply of the
 * wrong shape, or a missing id, throws a shape error in either style.
 */
#include "features/reservations/data/reservations_repo.h"

#include <QCoroTask>

#include "core/errors/failures.h"
#include "core/network/api_path.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "features/reservations/presentation/kit/booking_ui.h"

namespace vel {

namespace {

using ResvRepoJson = nlohmann::ordered_json;

const QString kReservationsPath = QStringLiteral("/store/reservations");

// The reservation's own path, or a refusal before anything is sent: an id
// with "/" or "?" stays one segment and never reaches another route.
QString resvPath(const QString& id, const QString& tail = QString())
{
  const auto path = tail.isEmpty() ? ApiPath::withId(kReservationsPath, id) : ApiPath::join(kReservationsPath, {id, tail});
  if (!path) throw ReservationsShapeError{QStringLiteral("no reservation id")};
  return *path;
}

// Returns a reference into the result, so the HttpResult must be a named local that outlives its
// use; passing a temporary would leave the reference dangling. The thrown error keeps the whole
// request error for the caller to examine.
const ResvRepoJson& resvPassThrough(const HttpResult& r)
{
  if (!r) throw BookingRequestError{r.error()};
  return r.data();
}

// Has the same lifetime rule as resvPassThrough, but keeps only the failure's message.
const ResvRepoJson& resvPlain(const HttpResult& r)
{
  if (!r) throw ReservationsFailure{r.failure().message};
  return r.data();
}

// "data" as a list; absent reads as empty.
const ResvRepoJson& resvDataList(const ResvRepoJson& body)
{
  // Static because the function returns a reference, which must stay valid when the reply has no
  // list of its own.
  static const ResvRepoJson kEmpty = ResvRepoJson::array();
  if (!body.is_object()) throw ReservationsShapeError{QStringLiteral("the reply is not an object")};
  const auto it = body.find("data");
  if (it == body.end() || it->is_null()) return kEmpty;
  if (!it->is_array()) throw ReservationsShapeError{QStringLiteral("\"data\" is not a list")};
  return *it;
}

PosReservation resvDataObject(const ResvRepoJson& body)
{
  const auto it = body.is_object() ? body.find("data") : body.end();
  // The object test comes first, so the iterator is not dereferenced for a body that has no
  // members. Unlike the list helper, a missing or null "data" is an error here.
  if (!body.is_object() || it == body.end() || !it->is_object())
    throw ReservationsShapeError{QStringLiteral("\"data\" is not an object")};
  return PosReservation::fromJson(*it);
}

}  // namespace

QCoro::Task<PosReservationsPage> ReservationsRepo::upcoming()
{
  const HttpQuery query{{QStringLiteral("scope"), QStringLiteral("upcoming")},
                        {QStringLiteral("per_page"), QString::number(kPageSize)}};
  const QString path = kReservationsPath;
  const HttpResult r = co_await HttpHelper::getIfThere(http_, path, query);
  const ResvRepoJson& body = resvPlain(r);
  // Called only for its check: a "data" that is not a list throws, while an absent one passes. The
  // page is then read from the whole body, not from the list alone.
  resvDataList(body);
  co_return PosReservationsPage::fromJson(body);
}

QCoro::Task<std::vector<TableSlot>> ReservationsRepo::availability(QDateTime day, int partySize)
{
  const HttpQuery query{{QStringLiteral("date"), BookingUi::ymd(day)},
                        {QStringLiteral("party_size"), QString::number(partySize)}};
  const QString path = kReservationsPath + QStringLiteral("/availability");
  const HttpResult r = co_await HttpHelper::getIfThere(http_, path, query);
  std::vector<TableSlot> offered;
  // The rows are references into `r`, which stays alive for the whole loop.
  for (const ResvRepoJson& row : resvDataList(resvPassThrough(r))) offered.push_back(TableSlot::fromJson(row));
  co_return offered;
}

QCoro::Task<std::vector<TableChoice>> ReservationsRepo::freeTables(std::optional<QString> excludeId, int partySize,
                                                                   QDateTime start)
{
  HttpQuery query{{QStringLiteral("start_at"), BookingUi::utcIso(start)},
                  {QStringLiteral("party_size"), QString::number(partySize)}};
  // The parameter is left out altogether when there is no reservation to exclude, instead of being
  // sent empty.
  if (excludeId) query.push_back({QStringLiteral("exclude_id"), *excludeId});
  const QString path = kReservationsPath + QStringLiteral("/free-tables");
  const HttpResult r = co_await HttpHelper::getIfThere(http_, path, query);
  std::vector<TableChoice> tables;
  // Rows that are not objects are skipped, so one bad row does not lose the rest.
  for (const ResvRepoJson& row : resvDataList(resvPassThrough(r)))
    if (row.is_object()) tables.push_back(TableChoice::fromJson(row));
  co_return tables;
}

QCoro::Task<PosReservation> ReservationsRepo::create(ResvRepoJson body)
{
  ResvRepoJson sent{{"source", "pos"}};
  // The caller's keys are copied over the default: {"party_size": 4} is sent with source "pos",
  // while a body with its own "source" replaces it. A body that is not an object adds nothing.
  if (body.is_object())
    for (auto it = body.begin(); it != body.end(); ++it) sent[it.key()] = it.value();
  // With no HTTP helper the call ends here with the "unsent" error, in the same exception type as
  // a failed request.
  if (!http_) throw BookingRequestError{HttpHelper::unsent().error()};
  const QString path = kReservationsPath;
  const HttpResult r = co_await http_->post(path, std::move(sent));
  co_return resvDataObject(resvPassThrough(r));
}

QCoro::Task<PosReservation> ReservationsRepo::update(QString id, ResvRepoJson body)
{
  // Built before the helper is checked, so a bad id is refused as a shape error even when nothing
  // could be sent.
  const QString path = resvPath(id);
  if (!http_) throw BookingRequestError{HttpHelper::unsent().error()};
  const HttpResult r = co_await http_->put(path, std::move(body));
  co_return resvDataObject(resvPassThrough(r));
}

QCoro::Task<void> ReservationsRepo::act(QString id, QString action)
{
  const QString path = resvPath(id, QStringLiteral("status"));
  if (!http_) throw ReservationsFailure{HttpHelper::unsent().failure().message};
  HttpHelper& http = *http_;
  HttpRequestOptions request;
  request.method = "PATCH";
  request.path = path;
  // The request goes straight to the client, so the token headers are set by hand here.
  request.headers = http.tokenHeaders(http.token());
  request.body = ResvRepoJson{{"action", action.toStdString()}};
  const HttpResult r = co_await http.client().send(std::move(request));
  // Called only to throw on failure; the reply's content is not used.
  resvPlain(r);
}

// Not a coroutine itself: it returns the task from act(), which takes its strings by value, so
// nothing refers back to this call's parameters.
QCoro::Task<void> ReservationsRepo::cancel(QString id) { return act(std::move(id), QStringLiteral("cancel")); }

}  // namespace vel
