#pragma once
// The signed-in user, kept in the preferences as the JSON text of a
// LoginModel under "userdata" and handed out decoded.
//
// The access token is not part of that text: it lives under "token" (a
// secret key of CacheHelper), and the decoded user carries the current value
// of "token" as its accessToken.
//
// It keeps nothing of its own: the one decoded user it remembers is checked
// against the stored text on every read, so a changed, removed or freshly
// initialised store is seen at once. Hence static members over the store
// each is given, no instance.
//
// UI thread only.
#include <QtCore/QDateTime>
#include <QtCore/QFuture>
#include <QtCore/QString>
#include <memory>
#include <optional>

#include "core/models/login_model.h"

namespace vel {

class CacheHelper;

class CachingData {
 public:
  // The decoded user, shared: repeated calls return the same object while
  // "userdata" (and "token") hold the same text. Read-only for its readers;
  // a writer takes getCachedUserDataCopy, changes it and stores it back.
  // nullptr when there is no user, and when the stored text cannot be
  // decoded — then `error` (when given) says why; callers treat that as a
  // failure of theirs.
  static std::shared_ptr<const LoginModel> getCachedUserData(const CacheHelper& prefs, QString* error = nullptr);
  // A freshly decoded object on every call.
  static std::optional<LoginModel> getCachedUserDataCopy(const CacheHelper& prefs, QString* error = nullptr);
  // The cached user's id; empty without one.
  static QString cachedUserId(const CacheHelper& prefs);

  // Writes the user to "userdata", then the current local time to
  // "last_login_at"; after a successful sign-in. True when both were stored.
  static QFuture<bool> cacheUserDataInfo(CacheHelper& prefs, const LoginModel& model);
  // Writes the user to "userdata" only (profile refresh, edits).
  static QFuture<bool> replaceCachedUserData(CacheHelper& prefs, const LoginModel& model);
  // Sets the logo of the cached user's store and writes the user back; true
  // with nothing to do when there is no user with a store, false when the
  // cache cannot be read.
  static QFuture<bool> updateCachedStoreLogo(CacheHelper& prefs, const QString& logo);
  // "last_login_at"; nothing when absent, empty or unparsable.
  static std::optional<QDateTime> getLastLoginAt(const CacheHelper& prefs);

  // The JSON text stored under "userdata" for `model`.
  static QString userDataText(const LoginModel& model);

  CachingData() = delete;

 private:
  static std::optional<LoginModel> decode(const CacheHelper& prefs, const QString& text, QString* error);
};

}  // namespace vel
