#include "core/theme/pos_theme_repository.h"

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"

namespace vel {
namespace {

using json = nlohmann::ordered_json;

// The helper's shared client, with its common headers and refusal rules.
QCoro::Task<std::optional<json>> viaHttpHelper(HttpHelper& http, QString path, QString token) {
  const HttpResult r = co_await http.getDataWithToken(token, path);
  if (!r) co_return std::nullopt;
  co_return r.data();
}

}  // namespace

PosThemeRepository::PosThemeRepository(HttpHelper& http)
    : fetch_([&http](QString path, QString token) { return viaHttpHelper(http, std::move(path), std::move(token)); }),
      token_([&http] { return http.token(); }) {}

PosThemeRepository::PosThemeRepository(CacheHelper& prefs, Fetcher fetcher)
    : fetch_(std::move(fetcher)),
      token_([&prefs] { return prefs.getDataString(QStringLiteral("token")).value_or(QString()); }) {}

QCoro::Task<std::optional<json>> PosThemeRepository::fetchThemeDocument() const {
  const QString token = token_();
  if (token.isEmpty()) co_return std::nullopt;
  // A copy in this frame: the closure must outlive the request even when the
  // repository goes meanwhile.
  const Fetcher fetch = fetch_;
  std::optional<json> body;
  try {
    body = co_await fetch(kPath, token);
  } catch (const std::exception& e) {
    qWarning("theme: fetch failed: %s", e.what());
    co_return std::nullopt;
  } catch (...) {
    co_return std::nullopt;
  }
  if (!body || !body->is_object()) co_return std::nullopt;
  auto data = body->find("data");
  if (data == body->end() || !data->is_object()) co_return std::nullopt;
  co_return json(*data);
}

}  // namespace vel
