/*
 * Turns back-end replies into stock rows, category objects and a verdict on a change. A row load
 * runs the stop list beside a loop over the product pages and joins both bodies at the end, so it
 * is whole or absent: one failed page or a failed stop list leaves no rows. Load failures come
 * back as empty optionals, and the functions that sort a finished reply keep no state.
 */
#include "features/stop_list/data/stop_list_repository.h"

#include <QCoroTask>

namespace vel {

namespace {

using RepoJson = nlohmann::ordered_json;

// The callers can search the result with find() whatever type the body has. The result can refer
// to the argument, so the reply must outlive it.
const RepoJson& repoObjectOrEmpty(const RepoJson& body) {
  static const RepoJson empty = RepoJson::object();
  return body.is_object() ? body : empty;
}

// The number may come as text: " 3 " gives 3. Anything missing or unreadable gives 1, which ends
// the page loop unless a further page was already counted.
int repoLastPage(const RepoJson& body) {
  const auto meta = body.find("meta");
  if (meta == body.end() || !meta->is_object()) return 1;
  const auto last = meta->find("last_page");
  if (last == meta->end()) return 1;
  bool ok = false;
  const int n = stockJsonText(*last).trimmed().toInt(&ok);
  return ok ? n : 1;
}

}  // namespace

StopListRepository::StopListRepository(std::shared_ptr<StopListRemote> remote) : remote_(std::move(remote)) {}

bool StopListRepository::isNetworkError(const HttpResult& result) {
  if (result.ok()) return false;
  switch (result.error().kind) {
    case TransportErrorKind::connectionError:
    case TransportErrorKind::connectionTimeout:
    case TransportErrorKind::sendTimeout:
    case TransportErrorKind::receiveTimeout:
      return true;
    default:
      return false;
  }
}

ChangeOutcome StopListRepository::outcomeOf(const HttpResult& result) {
  if (result.ok()) return ChangeOutcome::accepted;
  if (isNetworkError(result)) return ChangeOutcome::connectivity;
  if (const auto status = result.error().status()) {
    // Tested before the general 4xx line: there 408 and 429 would count as refused, and the replay
    // drops refused changes from the queue.
    if (*status >= 500 || *status == 408 || *status == 429) return ChangeOutcome::transient;
    if (*status >= 400) return ChangeOutcome::refused;
  }
  // No usable answer (a broken or unreadable reply): nothing says the back
  // end refused the change, so it is tried again.
  if (result.error().kind == TransportErrorKind::cancel) return ChangeOutcome::connectivity;
  // Counted as refused so that the replay drops the change instead of sending it again after each
  // pause.
  if (result.error().cause == TransportErrorCause::invalidRequest) return ChangeOutcome::refused;
  return ChangeOutcome::transient;
}

QString StopListRepository::refusalText(const HttpResult& result) {
  if (result.ok()) return {};
  const TransportError& e = result.error();
  if (e.response && e.response->data.is_object()) {
    const auto it = e.response->data.find("message");
    if (it != e.response->data.end() && !it->is_null()) return stockJsonText(*it);
  }
  return e.message.isEmpty() ? QStringLiteral("error") : e.message;
}

// `networkError` is written only when a page call fails, so the caller sets it beforehand and
// keeps it alive until the task ends.
QCoro::Task<std::optional<std::vector<RepoJson>>> StopListRepository::loadAllProductPages(
    QString search, std::optional<QString> categoryId, bool* networkError) {
  std::vector<RepoJson> out;
  int page = 1;
  int last = 1;
  do {
    const HttpResult r = co_await remote_->productPage(page, search, categoryId);
    if (!r.ok()) {
      *networkError = isNetworkError(r);
      co_return std::nullopt;
    }
    const RepoJson& body = repoObjectOrEmpty(r.data());
    // "data" is read only when "products" is absent. A missing or null list adds nothing, while a
    // list of another type fails the whole load without blaming the link.
    auto list = body.find("products");
    if (list == body.end()) list = body.find("data");
    if (list != body.end() && !list->is_null()) {
      if (!list->is_array()) co_return std::nullopt;
      for (const RepoJson& p : *list)
        if (p.is_object()) out.push_back(p);
    }
    last = repoLastPage(body);
    // With last_page 3 the pages 1, 2 and 3 are fetched, then page is 4 and the loop ends. The
    // last page is read anew from each reply; with 60 the loop still ends after page 40.
    ++page;
  } while (page <= last && page <= kMaxPages);
  co_return out;
}

QCoro::Task<StockRowsLoad> StopListRepository::loadRows(QString search, std::optional<QString> categoryId) {
  bool pagesNetwork = false;
  // Both start now; the stop list runs while the pages are fetched.
  auto stopTask = remote_->stopList();
  auto pagesTask = loadAllProductPages(search, categoryId, &pagesNetwork);
  auto pages = co_await std::move(pagesTask);
  // Awaited even when the pages failed, so both calls are over before this returns.
  const HttpResult stop = co_await std::move(stopTask);
  StockRowsLoad out;
  if (!pages) {
    out.networkError = pagesNetwork;
    co_return out;
  }
  if (!stop.ok()) {
    out.networkError = isNetworkError(stop);
    co_return out;
  }
  out.rows = stockRowsFrom(*pages, stop.data());
  co_return out;
}

// Unlike the product pages, a list of another type gives an empty result here, not a failed load.
QCoro::Task<std::optional<std::vector<RepoJson>>> StopListRepository::loadCategories() {
  const HttpResult r = co_await remote_->categories();
  if (!r.ok()) co_return std::nullopt;
  const RepoJson& body = repoObjectOrEmpty(r.data());
  auto list = body.find("categories");
  if (list == body.end()) list = body.find("data");
  std::vector<RepoJson> out;
  if (list != body.end() && list->is_array())
    for (const RepoJson& c : *list)
      if (c.is_object()) out.push_back(c);
  co_return out;
}

QCoro::Task<HttpResult> StopListRepository::sendState(QString kind, QString id, QString stateWord) {
  co_return co_await remote_->sendState(std::move(kind), std::move(id), std::move(stateWord));
}

}  // namespace vel
