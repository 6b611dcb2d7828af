/*
 * Fills the device page's rows and the profile page's fields from the cached sign-in and, for the
 * device page, from the device and package information. Setting a till starts the reading:
 * DeviceInfoPage gathers its facts in a coroutine, turns them into rows with deviceInfoRows and
 * then reports ready, while ProfilePage reads at once on every change of till. Missing values
 * become a dash or an empty text, depending on the field.
 */
#include "features/settings/presentation/device_info_page.h"

#include <QCoroTask>

#include "core/env/app_info.h"
#include "core/env/device_identity.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "core/observability/report_caught.h"
#include "core/platform/clipboard.h"
#include "core/utils/json_readers.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

namespace {

QString deviceInfoOrDash(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }

QString deviceInfoFirst(std::initializer_list<const std::optional<QString>*> texts)
{
  // Only an absent text falls back: an empty one is shown empty.
  for (const std::optional<QString>* t : texts)
    if (*t) return **t;
  return QStringLiteral("-");
}

// The name of the user's branch in the sign-in's branch list.
QString deviceInfoBranch(const LoginModel* signIn)
{
  // A signed-in user without a branch id ends here with a dash, as does a sign-in without a branch
  // list.
  if (!signIn || !signIn->branches || !signIn->user || !signIn->user->branchId) return QStringLiteral("-");
  const QString wanted = *signIn->user->branchId;
  for (const nlohmann::ordered_json& branch : *signIn->branches) {
    // Ids are compared as text. An entry that is not an object, has no id or has one that gives no
    // text is passed over.
    if (!branch.is_object() || !branch.contains("id") || coerceString(branch.at("id")) != wanted) continue;
    // The first name that is present and not null wins, Arabic first whatever the UI's language.
    // With name_ar null and name_en "Downtown" the row shows "Downtown".
    for (const char* key : {"name_ar", "name_en", "name"})
      if (const auto it = branch.find(key); it != branch.end() && !it->is_null()) return coerceString(*it).value_or(QStringLiteral("-"));
    // The first entry with the wanted id decides, even when it has no name; later entries are not
    // tried.
    return QStringLiteral("-");
  }
  return QStringLiteral("-");
}

}  // namespace

std::vector<DeviceInfoRow> deviceInfoRows(const DevicePageFacts& f, const LoginModel* signIn,
                                          const std::optional<QDateTime>& lastLogin)
{
  // Points into signIn, as role and store do below, so these pointers hold only during this call;
  // the rows take copies of the texts.
  const User* user = signIn && signIn->user ? &*signIn->user : nullptr;
  const auto row = [](const char* key, const char* icon, const QString& value, bool copyable = false) {
    // The untranslated key stays in the row beside its translated label. The label is fixed when
    // the row is built and does not follow a later change of language.
    return DeviceInfoRow{QString::fromLatin1(key), QString::fromLatin1(icon), translate(QString::fromLatin1(key)),
                         value, copyable};
  };
  QString screen = QStringLiteral("-");
  const qint64 w = qRound64(f.screenDp.width());
  const qint64 h = qRound64(f.screenDp.height());
  // Both sides must be above zero, otherwise the dash stays. A size of 1279.6 by 800 shows as
  // "1280 × 800 dp".
  if (f.screenDp.width() > 0 && f.screenDp.height() > 0)
    screen = QString::number(w) + QString::fromUtf16(u" \u00D7 ") + QString::number(h) + QStringLiteral(" dp");
  // Exactly 12 characters are shown whole; "0123456789abcdef" becomes "0123456789ab…". Copying
  // uses deviceId_, not this text.
  const QString shownId = f.id.size() > 12 ? f.id.left(12) + QChar(0x2026) : f.id;
  QString login = translate(QStringLiteral("Unknown"));
  if (lastLogin) login = lastLogin->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  const Role* role = user && user->role ? &*user->role : nullptr;
  const Store* store = user && user->store ? &*user->store : nullptr;
  // The order here is the order on the page. The device name joins maker and model and is trimmed,
  // so one missing part leaves no stray space and two missing parts give the dash.
  return {
      row("Device name", "tablet", deviceInfoOrDash((f.manufacturer + u' ' + f.modelOnly).trimmed())),
      row("Manufacturer", "point_of_sale", deviceInfoOrDash(f.manufacturer)),
      row("Model", "tablet", deviceInfoOrDash(f.modelOnly)),
      row("Platform & OS version", "tune", f.osVersion),
      row("Form factor", "connected_tv", translate(f.formFactor == u"tablet" ? QStringLiteral("Tablet") : QStringLiteral("Phone"))),
      row("Screen size", "scale", screen),
      row("App version", "info", f.appName + u' ' + f.versionWithBuild),
      row("Device ID", "lock", shownId, true),
      row("MAC address", "wifi_off", translate(QStringLiteral("Not available on this platform"))),
      row("Signed in account", "people", user ? deviceInfoFirst({&user->nameAr, &user->nameEn}) : QStringLiteral("-")),
      row("Email", "inbox", user && user->email ? *user->email : QStringLiteral("-")),
      row("Role", "verified", role ? deviceInfoFirst({&role->nameAr, &role->nameEn}) : QStringLiteral("-")),
      row("Store", "store", store ? deviceInfoFirst({&store->nameAr, &store->nameEn}) : QStringLiteral("-")),
      row("Branch", "home", deviceInfoBranch(signIn)),
      row("Last login", "schedule", login),
  };
}

DeviceInfoPage::DeviceInfoPage(QObject* parent)
    : QObject(parent),
      rows_(std::make_unique<ListModel<DeviceInfoRow>>(
          [](const DeviceInfoRow& r) { return r.key; },
          std::vector<ListModel<DeviceInfoRow>::Role>{
              {"rowKey", [](const DeviceInfoRow& r) { return QVariant(r.key); }},
              {"icon", [](const DeviceInfoRow& r) { return QVariant(r.icon); }},
              {"label", [](const DeviceInfoRow& r) { return QVariant(r.label); }},
              {"value", [](const DeviceInfoRow& r) { return QVariant(r.value); }},
              {"copyable", [](const DeviceInfoRow& r) { return QVariant(r.copyable); }}}))
{
}

DeviceInfoPage::~DeviceInfoPage() = default;

void DeviceInfoPage::setTill(SettingsPagePorts* till)
{
  if (till_ == till) return;
  till_ = till;
  emit tillChanged();
  // loading_ is not set back to false anywhere, so a second till changes only where back and later
  // calls go and does not read the rows again.
  if (till_ && !loading_) {
    loading_ = true;
    load();
  }
}

QCoro::Task<void> DeviceInfoPage::load()
{
  // Page and till can both go away during any of the waits below, so both are held by guarded
  // pointers and checked again before they are used.
  const QPointer<DeviceInfoPage> self(this);
  const QPointer<SettingsPagePorts> till = till_;
  try {
    CacheHelper& prefs = till->prefs();
    DevicePageFacts f;
    f.id = co_await DeviceIdentity::id(prefs);
    f.manufacturer = co_await DeviceIdentity::manufacturer();
    f.modelOnly = co_await DeviceIdentity::modelOnly();
    f.osVersion = co_await DeviceIdentity::osVersion();
    f.formFactor = DeviceIdentity::formFactor();
    f.screenDp = QSizeF(DeviceIdentity::screenSizeDp());
    if (!self || !till) co_return;
    const AppInfo info = till->appInfo();
    f.appName = co_await info.appName();
    f.versionWithBuild = co_await info.versionWithBuild();
    // The two waits for the package information came after the first check, so it is repeated
    // before the till's store and the page's members are touched.
    if (!self || !till) co_return;
    const std::shared_ptr<const LoginModel> signIn = CachingData::getCachedUserData(till->prefs());
    std::vector<DeviceInfoRow> rows = deviceInfoRows(f, signIn.get(), CachingData::getLastLoginAt(till->prefs()));
    // The id, the rows and ready_ are all in place before changed is emitted, so a view that
    // reacts to it finds a complete page.
    deviceId_ = f.id;
    rows_->replace(std::move(rows));
    ready_ = true;
    emit changed();
  } catch (...) {
    // The card keeps its spinner.
    reportCaught(u"reading the device information");
  }
}

void DeviceInfoPage::copyDeviceId()
{
  // Until the rows are read deviceId_ is empty, and copying would replace the clipboard's content
  // with nothing.
  if (!ready_) return;
  SystemClipboard().setText(deviceId_);
  AppNotice::showGlobal(translate(QStringLiteral("Copied")), NoticeKind::success);
}

void DeviceInfoPage::back()
{
  if (till_) till_->leave(QStringLiteral("/layoutScreen"));
}

void ProfilePage::setTill(SettingsPagePorts* till)
{
  if (till_ == till) return;
  till_ = till;
  // Stays null without a till or when reading the cache throws; read then resets every field, so
  // nothing of the previous account remains on the page.
  std::shared_ptr<const LoginModel> signIn;
  if (till_) {
    try {
      signIn = CachingData::getCachedUserData(till_->prefs());
    } catch (...) {
      reportCaught(u"reading the signed-in user for the profile page");
    }
  }
  // The changed signal at the end of read also announces the new till, which has no signal of its
  // own here.
  read(signIn.get());
}

void ProfilePage::read(const LoginModel* signIn)
{
  const User* user = signIn && signIn->user ? &*signIn->user : nullptr;
  // Only an absent text falls back to the next one; a present but empty name is kept as it is.
  const auto first = [](const std::optional<QString>& a, const std::optional<QString>& b, const QString& none) {
    return a ? *a : b ? *b : none;
  };
  // name_ and email_ are empty when unknown, whereas nameValue_ and emailValue_ hold a dash for
  // the same case.
  name_ = user ? first(user->nameAr, user->nameEn, QString()) : QString();
  email_ = user ? user->email.value_or(QString()) : QString();
  nameValue_ = user ? first(user->nameAr, user->nameEn, QStringLiteral("-")) : QStringLiteral("-");
  emailValue_ = user && user->email ? *user->email : QStringLiteral("-");
  // The dash replaces the number alone: code "20" with number "555" gives "20 555", and without a
  // number "20 -".
  phoneValue_ = (user ? user->countryCode.value_or(QString()) : QString()) + u' ' +
                (user && user->phone ? *user->phone : QStringLiteral("-"));
  hasStore_ = user && user->store;
  // The store's English name comes first here, the reverse of the user's name above.
  storeName_ = hasStore_ ? first(user->store->nameEn, user->store->nameAr, QStringLiteral("-")) : QString();
  storeVat_ = hasStore_ ? user->store->vat.value_or(QStringLiteral("-")) : QString();
  avatarUrl_ = user ? user->avatar.value_or(QString()) : QString();
  // Three states: true, false, and an invalid variant when the sign-in does not say.
  avatarIsDefault_ = user && user->avatarIsDefault ? QVariant(*user->avatarIsDefault) : QVariant();
  initials_ = user ? user->initials.value_or(QString()) : QString();
  avatarColor_ = user ? user->color.value_or(QString()) : QString();
  avatarTextColor_ = user ? user->textColor.value_or(QString()) : QString();
  emit changed();
}

void ProfilePage::back()
{
  if (till_) till_->leave(QStringLiteral("/layoutScreen"));
}

}  // namespace vel
