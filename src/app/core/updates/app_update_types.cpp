/*
 * Holds the decisions of the update check as functions without shared state. A JSON body becomes
 * an AppUpdateResponse, outcomeForReply picks one outcome from its status, force flag and link,
 * and stateForOutcome turns that into the state to show. Message texts travel along as Arabic and
 * English pairs, with built-in defaults filling what the reply leaves out.
 */
#include "core/updates/app_update_types.h"

#include <nlohmann/json.hpp>

namespace vel {

using json = nlohmann::ordered_json;
using OK = AppUpdateOutcome::Kind;
using SK = AppUpdateState::Kind;

UpdateMessages UpdateMessages::upToDate() {
  return {QStringLiteral("أنت على آخر إصدار."), QStringLiteral("You are on the latest version.")};
}
UpdateMessages UpdateMessages::patchAvailable() {
  return {QStringLiteral("يتوفر تحديث سريع للتطبيق."), QStringLiteral("A quick update is available for the app.")};
}
UpdateMessages UpdateMessages::patchNotPossible() {
  return {QStringLiteral("تعذر تنزيل التحديث السريع الآن، حاول لاحقا."),
          QStringLiteral("Could not download the quick update right now, try again later.")};
}
UpdateMessages UpdateMessages::newVersion() {
  return {QStringLiteral("يتوفر إصدار جديد من التطبيق."), QStringLiteral("A new version of the app is available.")};
}
UpdateMessages UpdateMessages::updateRequired() {
  return {QStringLiteral("هذا الإصدار لم يعد مدعوما، التحديث مطلوب للمتابعة."),
          QStringLiteral("This version is no longer supported, updating is required to continue.")};
}
UpdateMessages UpdateMessages::checkFailed() {
  return {QStringLiteral("تعذر التحقق من التحديثات، تحقق من الاتصال وحاول مجددا."),
          QStringLiteral("Could not check for updates, check your connection and try again.")};
}
// Falls back on absence, not on emptiness. A reply with only message_ar gives that text beside the
// default English one, but an empty message_en is kept as an empty text.
UpdateMessages UpdateMessages::from(const std::optional<QString>& ar, const std::optional<QString>& en,
                                    const UpdateMessages& defaults) {
  return {ar.value_or(defaults.ar), en.value_or(defaults.en)};
}

namespace {
// A missing key and an explicit null are the same to callers. Any other type throws, so a status
// of 5 makes the whole reply unreadable instead of being skipped.
std::optional<QString> appUpdateTypesTextOf(const json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw AppUpdateReadError(std::string("app-update reply: ") + key + " is not a text");
  return QString::fromStdString(it->get<std::string>());
}
}  // namespace

AppUpdateResponse AppUpdateResponse::fromJson(const json& body) {
  if (!body.is_object()) throw AppUpdateReadError("Empty app-update response");
  AppUpdateResponse r;
  // Without a status the field keeps "unknown", which lets outcomeForReply still consider a bare
  // link.
  if (auto s = appUpdateTypesTextOf(body, "status")) r.status = *s;
  r.updateUrl = appUpdateTypesTextOf(body, "update_url");
  r.messageAr = appUpdateTypesTextOf(body, "message_ar");
  r.messageEn = appUpdateTypesTextOf(body, "message_en");
  r.action = appUpdateTypesTextOf(body, "action");
  auto force = body.find("force");
  // Unlike the text keys, a badly typed force does not throw: only a JSON true forces, while
  // "true" or 1 counts as false.
  r.force = force != body.end() && force->is_boolean() && force->get<bool>();
  return r;
}

// The status is looked at first and the link last. For example, an unrecognised status with a
// non-empty update_url gives AppUpdateOpenLink, and the same status without a link gives up to
// date. The force flag has an effect only together with "store_update".
AppUpdateOutcome outcomeForReply(const AppUpdateResponse& reply, bool updaterAvailable) {
  auto msgs = [&](const UpdateMessages& defaults) { return UpdateMessages::from(reply.messageAr, reply.messageEn, defaults); };
  if (reply.isUpToDate()) return {OK::AppUpdateUpToDate, {}, msgs(UpdateMessages::upToDate()), {}};
  if (reply.isPatchAvailable()) {
    // The reply's own texts are passed over here; the fixed message says that the patch can't be
    // downloaded.
    if (!updaterAvailable) return {OK::AppUpdatePatchUnavailable, {}, UpdateMessages::patchNotPossible(), {}};
    return {OK::AppUpdatePatchAvailable, {}, msgs(UpdateMessages::patchAvailable()), {}};
  }
  if (reply.isStoreUpdate()) {
    // A store update without update_url keeps its outcome and carries an empty link, so users of
    // the link must expect that.
    const QString link = reply.updateUrl.value_or(QString());
    if (reply.force) return {OK::AppUpdateForceRequired, link, msgs(UpdateMessages::updateRequired()), reply.action};
    return {OK::AppUpdateStoreAvailable, link, msgs(UpdateMessages::newVersion()), reply.action};
  }
  // hasFallbackLink() has already established that updateUrl holds a value, which makes the
  // dereference valid.
  if (reply.hasFallbackLink()) return {OK::AppUpdateOpenLink, *reply.updateUrl, msgs(UpdateMessages::newVersion()), {}};
  return {OK::AppUpdateUpToDate, {}, msgs(UpdateMessages::upToDate()), {}};
}

// The outcome's action is not carried into the state. Failed checks and unavailable patches take
// the fixed messages again, whatever the outcome holds.
AppUpdateState stateForOutcome(const AppUpdateOutcome& o) {
  switch (o.kind) {
    case OK::AppUpdateCheckFailed: return {SK::AppUpdateCheckFailedState, {}, UpdateMessages::checkFailed()};
    case OK::AppUpdateOpenLink: return {SK::AppUpdateLinkReady, o.link, o.messages};
    case OK::AppUpdateForceRequired: return {SK::AppUpdateForceReady, o.link, o.messages};
    case OK::AppUpdateStoreAvailable: return {SK::AppUpdateStoreReady, o.link, o.messages};
    case OK::AppUpdatePatchUnavailable: return {SK::AppUpdatePatchFailed, {}, UpdateMessages::patchNotPossible()};
    // An available patch goes straight to the downloading state, with no link and no message.
    case OK::AppUpdatePatchAvailable: return {SK::AppUpdateDownloadingPatch, {}, {}};
    // Leaves the switch for the return below, which also covers a value outside the enumerators.
    case OK::AppUpdateUpToDate: break;
  }
  return {SK::AppUpdateUpToDateState, {}, o.messages};
}

QString AppUpdateState::kindName(Kind kind) {
  switch (kind) {
    case SK::AppUpdateIdle: return QStringLiteral("AppUpdateIdle");
    case SK::AppUpdateChecking: return QStringLiteral("AppUpdateChecking");
    case SK::AppUpdateDownloadingPatch: return QStringLiteral("AppUpdateDownloadingPatch");
    case SK::AppUpdateUpToDateState: return QStringLiteral("AppUpdateUpToDateState");
    case SK::AppUpdatePatchReady: return QStringLiteral("AppUpdatePatchReady");
    case SK::AppUpdatePatchFailed: return QStringLiteral("AppUpdatePatchFailed");
    case SK::AppUpdateStoreReady: return QStringLiteral("AppUpdateStoreReady");
    case SK::AppUpdateLinkReady: return QStringLiteral("AppUpdateLinkReady");
    case SK::AppUpdateForceReady: return QStringLiteral("AppUpdateForceReady");
    case SK::AppUpdateCheckFailedState: return QStringLiteral("AppUpdateCheckFailedState");
  }
  // Reached only by a value outside the enumerators; gives a null string.
  return {};
}

// The order matters: a direct download wins over any installer id, and an unrecognised id ends as
// "download_page" too.
QString installSourceWireValueFor(const std::optional<QString>& installerId, bool directDownload) {
  if (directDownload || !installerId) return QStringLiteral("download_page");
  if (*installerId == u"com.android.vending") return QStringLiteral("google_play");
  // The first test ignores case, so "com.apple.testflight" matches. "AppStore" needs its own exact
  // test because its lower-case form does not contain "apple".
  if (installerId->toLower().contains(QStringLiteral("apple")) || *installerId == u"AppStore")
    return QStringLiteral("app_store");
  return QStringLiteral("download_page");
}

}  // namespace vel
