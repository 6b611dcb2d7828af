/*
 * Keeps one fixed table of settings rows and derives from it what the settings screen lists, finds
 * by id and searches. Conditions are gathered first, settingsRows() filters the table by them, and
 * searchSettings() narrows the list it is given. The lists hold pointers into the table, which is
 * built on first use and lives until the program ends, so rows are shared and not copied. Table
 * order carries through both filtering and search.
 */
#include "features/settings/domain/settings_rows.h"

#include "core/helpers/caching_data.h"
#include "core/models/login_model.h"
#include "core/observability/report_caught.h"
#include "core/session/store_capabilities.h"
#include "core/vertical/vertical_gate.h"

namespace vel {

namespace {

// Reads up to the terminating zero, so it suits only literals and other zero-terminated text.
QString settingsText(const char16_t* text) { return QString::fromUtf16(text); }

// The two inline titles count only as a pair: if either is null, both are dropped and the row is
// titled through its key.
SettingsRowSpec settingsRow(const char* id, SettingsGroup group, const char* titleKey, const char* icon,
                            std::initializer_list<const char16_t*> keywords, const char16_t* ar = nullptr,
                            const char16_t* en = nullptr)
{
  SettingsRowSpec row;
  row.id = QString::fromLatin1(id);
  row.group = group;
  row.titleKey = QString::fromLatin1(titleKey);
  row.icon = QString::fromLatin1(icon);
  for (const char16_t* word : keywords) row.keywords << settingsText(word);
  if (ar && en) {
    row.titleAr = settingsText(ar);
    row.titleEn = settingsText(en);
  }
  return row;
}

// The whole table, in its order; built once, so every list holds the same
// records.
const std::vector<SettingsRowSpec>& settingsTable()
{
  // A function-local static is initialised once, even with several threads calling. It must stay
  // const, because growing the vector could move its elements and leave the pointers in earlier
  // lists dangling.
  static const std::vector<SettingsRowSpec> table = [] {
    using G = SettingsGroup;
    std::vector<SettingsRowSpec> t;
    // Position here is position on screen, and rows of one group stand together. Ids must stay
    // unique, since a lookup by id stops at the first match.
    t.push_back(settingsRow("profile", G::account, "settings.profile", "people",
                            {u"حسابي", u"اسم", u"profile", u"account", u"رقم الموظف"}));
    t.push_back(settingsRow("changePin", G::account, "settings.changePin", "lock",
                            {u"PIN", u"بن", u"رقم سري", u"الرقم السري", u"passcode"}, u"تغيير الرقم السري",
                            u"Change PIN"));
    // settingsRowListed() matches this id by its text to show the row to owners only; renaming it
    // here alone would list it for everyone.
    t.push_back(settingsRow("password", G::account, "settings.password", "lock",
                            {u"باسورد", u"كلمة السر", u"كلمة المرور", u"password"}, u"تغيير كلمة السر",
                            u"Change password"));
    t.push_back(settingsRow("autoLock", G::device, "settings.autoLock", "schedule",
                            {u"قفل", u"اقفل", u"lock", u"idle", u"timeout"}));
    t.push_back(settingsRow("busy", G::device, "settings.branchBusy", "flame",
                            {u"مشغول", u"زحمة", u"إيقاف", u"busy", u"pause", u"استقبال", u"طلبات"}));
    SettingsRowSpec kitchen = settingsRow(
        "kitchenSend", G::device, "settings.kitchenSend", "",
        {u"مطبخ", u"المطبخ", u"شيف", u"ابعت للمطبخ", u"إرسال", u"kitchen", u"chef", u"fire", u"kds"},
        u"المطبخ: إرسال الطلبات", u"Kitchen: sending orders");
    // Set by hand because settingsRow() has no parameter for it; the icon name of this row is left
    // empty.
    kitchen.chefHat = true;
    t.push_back(kitchen);
    t.push_back(settingsRow("lanLink", G::device, "settings.lanLink", "device_hub",
                            {u"ربط", u"محلي", u"واي فاي", u"شبكة", u"من غير نت", u"بدون إنترنت", u"كود الربط",
                             u"شاشة المطبخ", u"lan", u"wifi", u"offline", u"pairing", u"kds"},
                            u"ربط محلي بدون إنترنت (تجريبي)", u"Local link without internet (beta)"));
    t.push_back(settingsRow("trainingMode", G::device, "settings.trainingMode", "play",
                            {u"تدريب", u"تجربة", u"تمرين", u"موظف جديد", u"training", u"practice", u"demo"}));
    t.push_back(settingsRow("store", G::device, "settings.storeInfo", "store",
                            {u"المحل", u"المطعم", u"الفرع", u"store", u"branch", u"tax", u"ضريبة"}));
    t.push_back(settingsRow("currency", G::device, "settings.currency", "payments",
                            {u"عملة", u"جنيه", u"ريال", u"currency", u"egp", u"sar"}));
    // Some keywords are shared between rows on purpose of search: "kds" finds this row as well as
    // kitchenSend and lanLink, and "scale" finds this row and zoom, provided they are listed.
    t.push_back(settingsRow("printers", G::hardware, "settings.hardware", "print",
                            {u"طابعة", u"طباعة", u"فاتورة", u"ريسيت", u"أجهزة", u"درج", u"باركود", u"سكانر",
                             u"شاشة المطبخ", u"ميزان", u"وزن", u"printer", u"receipt", u"print", u"hardware",
                             u"devices", u"drawer", u"scanner", u"kds", u"scale", u"weight", u"ماكينة", u"فيزا",
                             u"ماكينة الفيزا", u"جهاز الدفع", u"terminal", u"visa"},
                            u"الأجهزة", u"Devices"));
    t.push_back(settingsRow("language", G::display, "settings.language", "nav.settings",
                            {u"لغة", u"عربي", u"انجليزي", u"language", u"arabic", u"english"}));
    t.push_back(settingsRow("appearance", G::display, "settings.appearance", "tune",
                            {u"مظهر", u"فاتح", u"كحلي", u"غامق", u"ليلي", u"appearance", u"dark", u"navy",
                             u"theme"}));
    t.push_back(settingsRow("zoom", G::display, "settings.zoom", "search",
                            {u"تكبير", u"تصغير", u"حجم", u"الخط", u"zoom", u"scale", u"size"}));
    t.push_back(settingsRow("sounds", G::display, "settings.sounds", "campaign",
                            {u"صوت", u"أصوات", u"جرس", u"sound", u"chime", u"volume"}));
    t.push_back(settingsRow("keyFeedback", G::display, "settings.keyFeedback", "ring",
                            {u"اهتزاز", u"صوت الأزرار", u"click", u"haptic", u"vibration"}));
    t.push_back(settingsRow("navFeedback", G::display, "settings.navFeedback", "ring",
                            {u"تنقل", u"حروف", u"تصنيفات", u"تكة", u"اهتزاز", u"scroll", u"letters", u"tick",
                             u"haptic"},
                            u"صوت وإحساس التنقل", u"Scroll sound and feel"));
    t.push_back(settingsRow("productCounts", G::display, "settings.productCounts", "receipt",
                            {u"عدد", u"أرقام", u"المنتجات", u"count", u"counts", u"number"},
                            u"إظهار عدد المنتجات", u"Show product counts"));
    t.push_back(settingsRow("notifications", G::display, "settings.notifications", "bell",
                            {u"إشعارات", u"تنبيهات", u"notification", u"alerts"}));
    t.push_back(settingsRow("update", G::about, "settings.appUpdate", "sync",
                            {u"تحديث", u"نسخة", u"إصدار", u"update", u"version"}));
    // The id "device" is unrelated to the group name "device": settingsRowById() gives this row of
    // the about group, while settingsGroupFromName() gives the device group.
    t.push_back(settingsRow("device", G::about, "settings.aboutDevice", "point_of_sale",
                            {u"جهاز", u"تابلت", u"device", u"tablet", u"serial"}));
    t.push_back(settingsRow("support", G::about, "settings.supportEmail", "info",
                            {u"دعم", u"مساعدة", u"support", u"help", u"email"}));
    t.push_back(settingsRow("website", G::about, "settings.website", "connected_tv",
                            {u"موقع", u"website", u"web"}));
    return t;
  }();
  return table;
}

// An id without a case here is listed unconditionally, so a new row that depends on a condition
// needs its own line.
bool settingsRowListed(const SettingsRowSpec& row, const SettingsRowConditions& c, bool owner)
{
  if (row.id == u"password") return owner;
  if (row.id == u"busy") return c.posPauseVisible;
  if (row.id == u"kitchenSend" || row.id == u"lanLink") return c.kitchenModule;
  if (row.id == u"printers") return c.devicesNavVisible;
  return true;
}

}  // namespace

// These names are untranslated identifiers that settingsGroupFromName() maps back. The switch has
// no default, which lets a compiler warn about an unhandled group; a value outside the enumerators
// falls through to "account".
QString settingsGroupName(SettingsGroup group)
{
  switch (group) {
    case SettingsGroup::account: return QStringLiteral("account");
    case SettingsGroup::device: return QStringLiteral("device");
    case SettingsGroup::hardware: return QStringLiteral("hardware");
    case SettingsGroup::display: return QStringLiteral("display");
    case SettingsGroup::about: return QStringLiteral("about");
  }
  return QStringLiteral("account");
}

std::optional<SettingsGroup> settingsGroupFromName(const QString& name)
{
  // Compares through settingsGroupName(), so the two directions cannot drift apart. The match is
  // case-sensitive, "Account" gives none, and a group is found only if kSettingsGroups holds it.
  for (SettingsGroup g : kSettingsGroups)
    if (settingsGroupName(g) == name) return g;
  return std::nullopt;
}

QString settingsGroupTitle(SettingsGroup group, bool arabic)
{
  switch (group) {
    case SettingsGroup::account: return arabic ? settingsText(u"حسابي") : QStringLiteral("My account");
    case SettingsGroup::device: return arabic ? settingsText(u"الجهاز والفرع") : QStringLiteral("Device & branch");
    case SettingsGroup::hardware: return arabic ? settingsText(u"الطباعة والأجهزة") : QStringLiteral("Printing & devices");
    case SettingsGroup::display: return arabic ? settingsText(u"المظهر") : QStringLiteral("Appearance");
    case SettingsGroup::about: return arabic ? settingsText(u"عن التطبيق والدعم") : QStringLiteral("About & support");
  }
  // Unlike the name, the title of an unknown value is empty and not that of the account group.
  return {};
}

// Group icons are chosen apart from row icons, though the same name may serve both:
// "point_of_sale" marks the device group and also the row about the device.
QString settingsGroupIcon(SettingsGroup group)
{
  switch (group) {
    case SettingsGroup::account: return QStringLiteral("people");
    case SettingsGroup::device: return QStringLiteral("point_of_sale");
    case SettingsGroup::hardware: return QStringLiteral("print");
    case SettingsGroup::display: return QStringLiteral("tune");
    case SettingsGroup::about: return QStringLiteral("info");
  }
  return {};
}

QString SettingsRowSpec::title(const SettingsTranslate& translate, bool arabic) const
{
  const std::optional<QString>& inline_ = arabic ? titleAr : titleEn;
  // An inline title wins over the translation. "password" is titled from the table, while "zoom"
  // goes through translate("settings.zoom"), or shows that key when no translator is given.
  if (inline_) return *inline_;
  return translate ? translate(titleKey) : titleKey;
}

// Takes a snapshot: later changes to the capabilities or preferences show only after calling this
// again and rebuilding the list.
SettingsRowConditions SettingsRowConditions::of(StoreCapabilities& capabilities, const CacheHelper& prefs)
{
  SettingsRowConditions c;
  c.posPauseVisible = capabilities.posPauseVisible();
  c.devicesNavVisible = capabilities.devicesNavVisible();
  c.kitchenModule = VerticalGate::moduleEnabled(prefs, QStringLiteral("KITCHEN"));
  return c;
}

// With all three conditions false and no owner, password, busy, kitchenSend, lanLink and printers
// drop out, which leaves 18 of the 23 rows.
SettingsRows settingsRows(const SettingsRowConditions& conditions, bool owner)
{
  SettingsRows rows;
  for (const SettingsRowSpec& row : settingsTable())
    if (settingsRowListed(row, conditions, owner)) rows.push_back(&row);
  return rows;
}

// Searches the whole table, including rows the present conditions hide, so a result does not mean
// the row is listed. An unknown id gives null.
const SettingsRowSpec* settingsRowById(const QString& id)
{
  for (const SettingsRowSpec& row : settingsTable())
    if (row.id == id) return &row;
  return nullptr;
}

bool canChangeStorePassword(const CacheHelper& prefs)
{
  try {
    const std::shared_ptr<const LoginModel> cached = CachingData::getCachedUserData(prefs);
    // The order of the tests matters: a missing sign-in or a sign-in without a user ends as false
    // before anything is dereferenced.
    return cached && cached->user && cached->user->isOwner();
  } catch (...) {
    // A failed read is reported and then counts as not being the owner, so the exception never
    // reaches the caller.
    reportCaught(u"reading whether the signed-in user owns the store");
  }
  return false;
}

SettingsRows searchSettings(const SettingsRows& rows, const QString& query, const SettingsTranslate& translate)
{
  // Trimming and lower-casing make " PRI " search for "pri", which is found inside the keyword
  // "printer". A blank query returns the given rows unchanged.
  const QString q = query.trimmed().toLower();
  if (q.isEmpty()) return rows;
  SettingsRows kept;
  for (const SettingsRowSpec* row : rows) {
    const auto has = [&q](const QString& text) { return text.toLower().contains(q); };
    // Both inline titles are tried whatever the screen's language, so an English word finds a row
    // on an Arabic screen too.
    bool hit = has(translate ? translate(row->titleKey) : row->titleKey) || has(row->titleAr.value_or(QString())) ||
               has(row->titleEn.value_or(QString()));
    // Keywords are read only while nothing has matched, and a row is added at most once however
    // many of them fit.
    for (qsizetype i = 0; !hit && i < row->keywords.size(); ++i) hit = has(row->keywords[i]);
    if (hit) kept.push_back(row);
  }
  return kept;
}

bool settingsArabic(const QString& languageCode)
{
  // Cuts the region off at either separator: "ar_EG" and "AR-eg" both become "ar". The whole
  // language part must match, so "arz" is not taken as Arabic.
  const QString code = languageCode.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
  return code == u"ar";
}

}  // namespace vel
