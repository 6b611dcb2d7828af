/*
 * Turns one request for the store profile into either a parsed model or a failure whose text can
 * be shown. The raw body is saved once it has parsed, and the offline read puts that copy through
 * the same parser. A failed request or an unparsable body leaves the earlier copy untouched.
 */
#include "features/settings/data/my_store_repo.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/session/offline_config_cache.h"

namespace vel {

QCoro::Task<MyStoreResult> MyStoreRepoImpl::getMyStoreData()
{
  // The store may go with the root while the request is out.
  const QPointer<CacheHelper> prefs(&prefs_);
  const HttpResult r = co_await http_.getDataWithToken(http_.token(), QStringLiteral("/store"));
  if (!r) {
    // The body's own "message" first, then the client's, then ours.
    ServerFailure failure = r.failure();
    const nlohmann::ordered_json& body = r.error().body();
    QString message;
    if (body.is_object())
      if (const auto it = body.find("message"); it != body.end() && it->is_string())
        message = QString::fromStdString(it->get<std::string>());
    if (message.isEmpty()) message = failure.message;
    if (message.trimmed().isEmpty()) message = translate(QStringLiteral("Failed to load store information"));
    // The kind is fixed to unknown here, so callers can tell one failed request from another by
    // its text alone.
    co_return MyStoreResult(ServerFailure(message, std::nullopt, FailureKind::unknown, false, std::nullopt));
  }
  const std::optional<MyStoreModel> model = MyStoreModel::fromJson(r.data());
  if (!model) co_return MyStoreResult(LocalFailures(translate(QStringLiteral("Failed to load store information"))));
  // A null pointer after the await skips the save, yet the parsed answer is still returned.
  if (prefs) OfflineConfigCache::save(*prefs, kSnapshotName, r.data());
  co_return MyStoreResult(*model);
}

std::optional<MyStoreModel> MyStoreRepoImpl::cachedMyStoreData()
{
  const auto copy = OfflineConfigCache::read(prefs_, kSnapshotName);
  if (!copy) return std::nullopt;
  return MyStoreModel::fromJson(*copy);
}

}  // namespace vel
