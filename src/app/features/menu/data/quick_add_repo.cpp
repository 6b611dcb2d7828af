/*
 * Sends each quick-add step as one request through the caller's helper and hands the result back
 * unread, so judging the answer is left to the caller. The writes share one header builder, while
 * the presets read sends no key. Nothing is kept between calls, and the helper is held by
 * reference, so it must outlive the awaited task.
 */
#include "features/menu/data/quick_add_repo.h"

#include <QCoroTask>

#include "core/network/api_path.h"
#include "core/network/http_helper.h"

namespace vel {
namespace {

HttpHeaders quickAddKeyHeader(const QString& key)
{
  HttpHeaders h;
  // An empty key adds no header at all, rather than one with a blank value.
  if (!key.isEmpty()) h.set("Idempotency-Key", key.toUtf8());
  return h;
}

}  // namespace

QCoro::Task<HttpResult> QuickAddRepo::createCategory(HttpHelper& http, nlohmann::ordered_json body,
                                                     QString idempotencyKey)
{
  // Body and key came by value, so the coroutine's frame owns them until the answer arrives.
  const HttpBody sent = std::move(body);
  co_return co_await http.postDataWithToken(http.token(), QStringLiteral("/store/category"), sent,
                                            quickAddKeyHeader(idempotencyKey));
}

QCoro::Task<HttpResult> QuickAddRepo::createProduct(HttpHelper& http, nlohmann::ordered_json body,
                                                    QString idempotencyKey)
{
  const HttpBody sent = std::move(body);
  co_return co_await http.postDataWithToken(http.token(), QStringLiteral("/store/product"), sent,
                                            quickAddKeyHeader(idempotencyKey));
}

QCoro::Task<HttpResult> QuickAddRepo::presets(HttpHelper& http)
{
  co_return co_await http.getDataWithToken(http.token(),
                                           QStringLiteral("/store/onboarding/catalog-presets"));
}

QCoro::Task<HttpResult> QuickAddRepo::applyPreset(HttpHelper& http, QString presetKey, QString idempotencyKey)
{
  const auto path = ApiPath::join(QStringLiteral("/store/onboarding/catalog-presets"), {presetKey, QStringLiteral("apply")});
  if (!path) {
    // The refusal travels as an ordinary HttpResult, so callers handle it like a failed request.
    TransportError refused;
    refused.cause = TransportErrorCause::invalidRequest;
    refused.message = QStringLiteral("no preset key");
    co_return HttpResult(refused);
  }
  const HttpBody sent = nlohmann::ordered_json::object();
  co_return co_await http.postDataWithToken(http.token(), *path, sent, quickAddKeyHeader(idempotencyKey));
}

}  // namespace vel
