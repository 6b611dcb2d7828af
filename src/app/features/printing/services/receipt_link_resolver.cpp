/*
 * Finds the receipt link of an order, first in memory and then with one GET to the back end. An
 * answer passes through linkOfAnswer, which picks the value, and remember, which stores it only if
 * acceptedLink agrees. The result is then read back from the store, so a fetched link goes through
 * the same check as one handed in directly.
 */
#include "features/printing/services/receipt_link_resolver.h"

#include <QCoroTask>
#include <QtCore/QUrl>

#include "core/async/async.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"

namespace vel {

namespace {
using Json = nlohmann::ordered_json;

QCoro::Task<HttpResult> askForReceiptLink(HttpHelper& http, QString path, std::shared_ptr<CancelToken> cancel) {
  HttpCallOptions options;
  options.cancelToken = std::move(cancel);
  co_return co_await http.get(std::move(path), {}, std::move(options));
}
}  // namespace

std::optional<QString> ReceiptLinkResolver::acceptedLink(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const QString t = QString::fromStdString(value.get<std::string>()).trimmed();
  if (t.isEmpty()) return std::nullopt;
  // QUrl lower-cases the scheme, so "HTTPS" passes too. The trimmed text is returned as written,
  // not QUrl's normalised form.
  const QUrl url(t, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty()) return std::nullopt;
  return t;
}

Json ReceiptLinkResolver::linkOfAnswer(const Json& answer) {
  if (!answer.is_object()) return Json();
  // A null here falls through to "data". A value of another wrong type is returned and left for
  // acceptedLink to refuse.
  if (const auto it = answer.find("public_receipt_url"); it != answer.end() && !it->is_null()) return *it;
  if (const auto data = answer.find("data"); data != answer.end() && data->is_object())
    if (const auto it = data->find("public_receipt_url"); it != data->end()) return *it;
  return Json();
}

std::optional<QString> ReceiptLinkResolver::cached(const std::optional<QString>& orderId) const {
  if (!orderId) return std::nullopt;
  const QString id = orderId->trimmed();
  if (id.isEmpty()) return std::nullopt;
  const auto it = links_.constFind(id);
  if (it == links_.constEnd()) return std::nullopt;
  return *it;
}

void ReceiptLinkResolver::remember(const std::optional<QString>& orderId, const Json& value) {
  if (!orderId) return;
  const QString id = orderId->trimmed();
  const auto link = acceptedLink(value);
  if (id.isEmpty() || !link) return;
  if (order_.size() >= kMaxEntries) links_.remove(order_.takeFirst());
  if (!links_.contains(id)) order_.append(id);
  links_.insert(id, *link);
}

QCoro::Task<std::optional<QString>> ReceiptLinkResolver::resolve(std::optional<QString> orderId) {
  if (!orderId) co_return std::nullopt;
  const QString id = orderId->trimmed();
  if (id.isEmpty()) co_return std::nullopt;
  if (auto kept = cached(id)) co_return kept;
  const auto path = ApiPath::withId(QStringLiteral("/store/receipt"), id);
  if (!path) co_return std::nullopt;
  try {
    auto cancel = CancelToken::create();
    auto answer = co_await withTimeout(askForReceiptLink(http_, *path, cancel), kTimeoutMs);
    if (!answer) {
      // The wait has ended but the request may still be running; cancelling the shared token tells
      // it to stop.
      cancel->cancel();
      co_return std::nullopt;
    }
    // Integer division lets through 200 to 299 only.
    if (!answer->ok() || answer->response().status / 100 != 2) co_return std::nullopt;
    remember(id, linkOfAnswer(answer->data()));
  } catch (...) {
    reportCaught(u"resolving a receipt link");
    co_return std::nullopt;
  }
  // Gives none when remember refused the value.
  co_return cached(id);
}

}  // namespace vel
