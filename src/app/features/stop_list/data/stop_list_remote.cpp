/*
 * Maps each stop-list action to one HTTP request and hands back its result as it came. Each
 * request takes the token from the HTTP helper when it is made, so none is stored here. Paths that
 * contain an id are built first, and an id that gives no path ends the call with an error result
 * before anything is sent.
 */
#include "features/stop_list/data/stop_list_remote.h"

#include <QCoroTask>

#include "core/network/api_path.h"
#include "core/network/http_helper.h"

namespace vel {

namespace {

// A request refused before it is sent, for an id that cannot be a path.
HttpResult stopListBadPath(const QString& what) {
  // Shaped like a transport failure, so callers handle a refused id through the same HttpResult as
  // a failed request.
  TransportError e;
  e.kind = TransportErrorKind::unknown;
  e.cause = TransportErrorCause::invalidRequest;
  e.message = what;
  return HttpResult(std::move(e));
}

}  // namespace

std::optional<QString> HttpStopListRemote::stopPath(const QString& kind, const QString& id) {
  // Every kind other than "product" is treated as an option.
  const QString prefix = kind == QLatin1String("product") ? QStringLiteral("/store/product") : QStringLiteral("/store/option");
  return ApiPath::join(prefix, {id, QStringLiteral("stop")});
}

nlohmann::ordered_json HttpStopListRemote::stateBody(const QString& stateWord) {
  nlohmann::ordered_json body = {{"whole_store", true}};
  // Only "sold_out_today" adds a mode; a body for "stopped" holds just the whole_store flag.
  if (stateWord == QLatin1String("sold_out_today")) body["mode"] = "sold_out_today";
  return body;
}

// The text arguments are taken by value because a coroutine may resume after the caller's own
// strings are gone; its frame keeps these copies.
QCoro::Task<HttpResult> HttpStopListRemote::productPage(int page, QString search, std::optional<QString> categoryId) {
  HttpQuery query{{QStringLiteral("page"), QString::number(page)},
                  {QStringLiteral("per_page"), QStringLiteral("50")},
                  {QStringLiteral("is_delivery"), QStringLiteral("0")}};
  // An empty search is left out of the query, while a category that is set is sent even if its
  // text is empty.
  if (!search.isEmpty()) query.append({QStringLiteral("name"), search});
  if (categoryId) query.append({QStringLiteral("category_id"), *categoryId});
  co_return co_await http_.getDataWithToken(http_.token(), QStringLiteral("/store/product"), query);
}

QCoro::Task<HttpResult> HttpStopListRemote::stopList() {
  co_return co_await http_.getDataWithToken(http_.token(), QStringLiteral("/store/stop-list"));
}

QCoro::Task<HttpResult> HttpStopListRemote::categories() {
  HttpQuery query{{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("per_page"), QStringLiteral("100")}};
  co_return co_await http_.getDataWithToken(http_.token(), QStringLiteral("/store/category"), query);
}

QCoro::Task<HttpResult> HttpStopListRemote::sendState(QString kind, QString id, QString stateWord) {
  const auto path = stopPath(kind, id);
  if (!path) co_return stopListBadPath(QStringLiteral("no availability path for this id"));
  const nlohmann::ordered_json body = stateBody(stateWord);
  // Making something available deletes its stop, with the same body a stop would carry. Every
  // other word is posted, so an unknown one goes out as a plain stop without a mode.
  if (stateWord == QLatin1String("available"))
    co_return co_await http_.deleteDataWithToken(http_.token(), *path, HttpBody(body));
  co_return co_await http_.postDataWithToken(http_.token(), *path, HttpBody(body));
}

// The plain on/off form, for products only. Unlike sendState() it posts an empty object, without
// whole_store, and deletes without a body.
QCoro::Task<HttpResult> HttpStopListRemote::setStopped(QString productId, bool stop) {
  const auto path = stopPath(QStringLiteral("product"), productId);
  if (!path) co_return stopListBadPath(QStringLiteral("no stop path for this id"));
  if (stop)
    co_return co_await http_.postDataWithToken(http_.token(), *path,
                                               HttpBody(nlohmann::ordered_json::object()));
  co_return co_await http_.deleteDataWithToken(http_.token(), *path);
}

QCoro::Task<HttpResult> HttpStopListRemote::setKitchenRoute(QString productId, QString route) {
  // The route belongs to the product itself, so the path ends at the id and has no "stop" part.
  const auto path = ApiPath::withId(QStringLiteral("/store/product"), productId);
  if (!path) co_return stopListBadPath(QStringLiteral("no product path for this id"));
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["kitchen_route"] = route.toStdString();
  co_return co_await http_.putData(std::move(body), http_.token(), *path);
}

}  // namespace vel
