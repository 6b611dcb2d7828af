/*
 * Turns a LoginModel into JSON text for the preference store and back, cutting the access token
 * out on writing and filling it in from its own key on reading. Reads go to the store first; the
 * shared read then reuses one decoded object while user text and token still match, and the
 * copying read decodes afresh. The writers leave the remembered user alone, since changed text
 * makes the next shared read decode again.
 */
#include "core/helpers/caching_data.h"

#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"

namespace vel {

namespace {
QString userDataKey() { return QStringLiteral("userdata"); }
QString tokenKey() { return QStringLiteral("token"); }
QString lastLoginAtKey() { return QStringLiteral("last_login_at"); }

// The last decoded user and the texts it was decoded from; a read whose
// texts differ decodes again.
struct RememberedUser {
  QString text;
  // Compared too, because decode copies the token into the user: a renewed token with unchanged
  // text must yield a new object.
  std::optional<QString> token;
  std::shared_ptr<const LoginModel> user;
};

// One slot for the whole process: two stores read in turn displace each other's user, and
// comparing text and token keeps them apart.
RememberedUser& rememberedUser() {
  static RememberedUser r;
  return r;
}

void forgetUser() { rememberedUser() = RememberedUser{}; }
}  // namespace

QString CachingData::userDataText(const LoginModel& model) {
  nlohmann::ordered_json j = model.toJson();
  j.erase("access_token");  // kept under "token" only, never in the clear
  // With the replace handler, invalid UTF-8 in a field comes out as U+FFFD; the default handler
  // would throw.
  return QString::fromStdString(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

std::optional<LoginModel> CachingData::decode(const CacheHelper& prefs, const QString& text, QString* error) {
  // The parser's own messages quote the input; ours only say what is wrong.
  const std::string utf8 = text.toStdString();
  // Exceptions are off, so malformed text comes back as a discarded value, caught below together
  // with valid JSON that is no object, such as [1].
  const auto j = nlohmann::ordered_json::parse(utf8, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    if (error) *error = QStringLiteral("the cached user is not a JSON object");
    return std::nullopt;
  }
  QString why;
  auto model = LoginModel::tryFromJson(j, &why);
  if (!model) {
    if (error) *error = QStringLiteral("the cached user cannot be read: ") + why;
    return std::nullopt;
  }
  if (!model->accessToken) model->accessToken = prefs.getDataString(tokenKey());
  return model;
}

std::shared_ptr<const LoginModel> CachingData::getCachedUserData(const CacheHelper& prefs, QString* error) {
  const std::optional<QString> text = prefs.getDataString(userDataKey());
  if (!text) {
    forgetUser();
    return nullptr;
  }
  const std::optional<QString> token = prefs.getDataString(tokenKey());
  RememberedUser& r = rememberedUser();
  // The pointer test spares comparing long texts when both strings share one buffer. A hit leaves
  // `error` untouched.
  if (r.user && token == r.token && (text->constData() == r.text.constData() || *text == r.text)) return r.user;
  auto model = decode(prefs, *text, error);
  if (!model) {
    forgetUser();
    return nullptr;
  }
  r.text = *text;
  r.token = token;
  r.user = std::make_shared<const LoginModel>(std::move(*model));
  return r.user;
}

QString CachingData::cachedUserId(const CacheHelper& prefs) {
  const std::shared_ptr<const LoginModel> cached = getCachedUserData(prefs);
  return cached && cached->user && cached->user->id ? *cached->user->id : QString();
}

std::optional<LoginModel> CachingData::getCachedUserDataCopy(const CacheHelper& prefs, QString* error) {
  const std::optional<QString> text = prefs.getDataString(userDataKey());
  if (!text) return std::nullopt;
  return decode(prefs, *text, error);
}

QFuture<bool> CachingData::cacheUserDataInfo(CacheHelper& prefs, const LoginModel& model) {
  QList<QFuture<bool>> writes;
  writes << prefs.putString(userDataKey(), userDataText(model));
  const QDateTime now = Clock::now().toLocalTime();
  writes << prefs.putString(lastLoginAtKey(), now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
  return QtFuture::whenAll(writes.begin(), writes.end()).then([](const QList<QFuture<bool>>& done) {
    for (const QFuture<bool>& f : done)
      if (!f.result()) return false;
    return true;
  });
}

QFuture<bool> CachingData::replaceCachedUserData(CacheHelper& prefs, const LoginModel& model) {
  return prefs.putString(userDataKey(), userDataText(model));
}

QFuture<bool> CachingData::updateCachedStoreLogo(CacheHelper& prefs, const QString& logo) {
  QString error;
  std::optional<LoginModel> copy = getCachedUserDataCopy(prefs, &error);
  // No user leaves `error` empty and gives true; text that cannot be decoded fills it and gives
  // false.
  if (!copy) return QtFuture::makeReadyFuture(error.isEmpty());
  if (!copy->user || !copy->user->store) return QtFuture::makeReadyFuture(true);
  copy->user->store->logo = logo;
  return replaceCachedUserData(prefs, *copy);
}

std::optional<QDateTime> CachingData::getLastLoginAt(const CacheHelper& prefs) {
  const std::optional<QString> text = prefs.getDataString(lastLoginAtKey());
  if (!text || text->trimmed().isEmpty()) return std::nullopt;
  // The text is written without an offset, so it reads back as local time.
  QDateTime at = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
  if (!at.isValid()) return std::nullopt;
  return at;
}

}  // namespace vel
