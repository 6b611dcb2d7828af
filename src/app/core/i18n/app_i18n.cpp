/*
 * Looks up interface texts in the current language, switches that language and keeps it in the
 * preferences. One process-wide I18n object holds the language and a revision counter; the free
 * functions read through it, so C++ and QML see the same state. A switch changes the object and
 * the answer language first and writes "locale" and "lang" afterwards. The start-up coroutines
 * repair those stored values, and the last functions choose a country flag or a record's name to
 * suit the language.
 */
#include "core/i18n/app_i18n.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtQml/QJSEngine>
#include <QtQml/QJSValue>
#include <QtQml/QQmlEngine>

#include <QCoroFuture>
#include <QCoroTask>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/locale_rules.h"
#include "core/i18n/text_tables.h"
#include "core/i18n/answer_language.h"

namespace vel {
namespace {

// "locale" holds the screen language and "lang" the answer language. They are read separately at
// start, so a switch has to write both.
const QString kLocaleKey = QStringLiteral("locale");
const QString kLangKey = QStringLiteral("lang");
const QString kLastCountryKey = QStringLiteral("last_tenant_country_v1");

QHash<QString, QString> toNamedArgs(const QVariantMap& map) {
  QHash<QString, QString> out;
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) out.insert(it.key(), it.value().toString());
  return out;
}

QStringList toPositionalArgs(const QVariantList& list) {
  QStringList out;
  out.reserve(list.size());
  for (const auto& v : list) out << v.toString();
  return out;
}

// A number, a null or a missing field counts as absent, so get<std::string> is reached only for a
// string and cannot throw on the type.
std::optional<QString> jsonText(const nlohmann::ordered_json& record, const char* key) {
  if (!record.is_object()) return std::nullopt;
  auto it = record.find(key);
  if (it == record.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

}  // namespace

I18n& I18n::instance() {
  static I18n* self = new I18n();  // lives for the process; QML never owns it
  return *self;
}

I18n* I18n::create(QQmlEngine*, QJSEngine*) {
  auto* self = &instance();
  // QML would otherwise take over an object returned from a singleton factory and delete it with
  // the engine, while C++ callers still use it.
  QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
  return self;
}

bool I18n::isRtl() const { return isRtlLanguage(language_); }

I18n::I18n()
    : languages_([](const LanguageChoice& c) { return c.code; },
                 {{"code", [](const LanguageChoice& c) { return QVariant(c.code); }},
                  {"name", [](const LanguageChoice& c) { return QVariant(c.name); }}},
                 this) {
  languages_.replace(languageChoices());
}

ListModel<LanguageChoice>* I18n::languages() { return &languages_; }

// Tries the current language, then the fallback language, and last returns the key itself, so a
// missing text shows up on screen as its key.
QString I18n::text(const QString& key) const {
  if (auto t = CodegenLoader::find(language_, key)) return *t;
  if (language_ != fallbackLanguage()) {
    if (auto t = CodegenLoader::find(fallbackLanguage(), key)) return *t;
  }
  return key;
}

QString I18n::t(const QString& key, const QVariant& args) const {
  const QString raw = text(key);
  // Without arguments the text goes out as it is, any placeholders included.
  if (!args.isValid() || args.isNull()) return raw;
  // QML hands JS arrays and objects over as QJSValue-backed variants.
  const QVariant v = args.userType() == qMetaTypeId<QJSValue>() ? args.value<QJSValue>().toVariant() : args;
  // A map fills by name and a list by position; any other value becomes a single positional
  // argument, so 5 is passed on as {"5"}.
  if (v.typeId() == QMetaType::QVariantMap) return fillNamed(raw, toNamedArgs(v.toMap()));
  if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList)
    return fillPositional(raw, toPositionalArgs(v.toList()));
  return fillPositional(raw, {v.toString()});
}

QString I18n::flagIso(const QString& language, CacheHelper* prefs) const { return flagIsoForLanguage(prefs, language); }

QString I18n::localizedName(const QVariantMap& record) const {
  auto field = [&](const char* k) -> std::optional<QString> {
    auto it = record.constFind(QLatin1String(k));
    // A field that is present but not a string counts as missing, so the next name in the order is
    // tried.
    if (it == record.constEnd() || it->typeId() != QMetaType::QString) return std::nullopt;
    return it->toString();
  };
  return pickLocalizedName({field("name_ar"), field("name"), field("name_en")}, isArabic());
}

QString I18n::ltr(const QString& text) const { return ltrIsolate(text); }

// The task is dropped on purpose: a QCoro task starts running at the call, so the language has
// changed when this returns, and the writes finish later by themselves.
void I18n::switchLocale(const QString& locale, CacheHelper* prefs) {
  if (!prefs) {
    qWarning("i18n: no preference store to keep the language in; the switch is not made");
    return;
  }
  (void)switchAppLocale(*prefs, locale);
}

void I18n::initFromPreferences(const CacheHelper& prefs) {
  const auto saved = prefs.getDataString(kLocaleKey);
  // A missing "locale" gives an empty language, which fails the check below just as an unsupported
  // one does; both end in the start language.
  const QString lang = saved ? languageOfLocale(*saved) : QString();
  setCurrentLanguage(isSupportedLanguage(lang) ? lang : startLanguage());
  setAnswerLanguage(prefs.getDataString(kLangKey).value_or(QStringLiteral("ar")));
}


// An unsupported language changes nothing and gives false; the current one gives true without any
// signal. Otherwise the language and layout direction are in place before the signals go out, so
// their handlers read the new state.
bool I18n::setCurrentLanguage(const QString& locale) {
  const QString lang = languageOfLocale(locale);
  if (!isSupportedLanguage(lang)) return false;
  if (lang != language_) {
    language_ = lang;
    // The cast gives null under a plain QCoreApplication or with no application, and the layout
    // direction is then skipped.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      app->setLayoutDirection(layoutDirection());
    emit localeChanged();
    bumpRevision();
  }
  return true;
}

void I18n::bumpRevision() {
  ++revision_;
  emit revisionChanged();
}

QString translate(const QString& key, const QStringList& args) {
  return fillPositional(I18n::instance().text(key), args);
}

QString translateNamed(const QString& key, const QHash<QString, QString>& args) {
  return fillNamed(I18n::instance().text(key), args);
}

// Looks only in the Arabic or the English table, whatever the screen language; a text missing
// there becomes its key, with no try in the other table.
QString translateArabicOrEnglish(bool arabic, const QString& key, const QStringList& args) {
  const QString text = CodegenLoader::find(arabic ? QStringLiteral("ar") : QStringLiteral("en"), key).value_or(key);
  return fillPositional(text, args);
}

// With the screen in French, false gives the French text, or the English one where French has
// none, and true gives Arabic. With the screen in Arabic, false still gives English.
QString translateOnScreen(bool arabic, const QString& key, const QStringList& args) {
  const QString ui = I18n::instance().language();
  if (arabic || ui == QLatin1String("ar")) return translateArabicOrEnglish(arabic, key, args);
  const std::optional<QString> own = CodegenLoader::find(ui, key);
  return own ? fillPositional(*own, args) : translateArabicOrEnglish(false, key, args);
}

QString currentUiLanguage() { return I18n::instance().language(); }
bool isArabicUi() { return I18n::instance().isArabic(); }

QCoro::Task<void> switchAppLocale(CacheHelper& store, QString locale) {
  // The store may be destroyed while the coroutine waits for a write, so it is checked again after
  // the first one. The locale is taken by value for the same reason: the caller's string may be
  // gone by then.
  const QPointer<CacheHelper> prefs = &store;
  auto& i18n = I18n::instance();
  const QString lang = languageOfLocale(locale);
  if (!i18n.setCurrentLanguage(lang)) {
    qWarning("i18n: unsupported locale \"%s\" ignored", qPrintable(locale));
    co_return;
  }
  // Set before the writes, so whatever reads the answer language while they are pending gets the
  // new one. A failed write does not undo the switch for this run.
  setAnswerLanguage(lang);
  co_await prefs->putString(kLocaleKey, lang);
  // The store went with its till meanwhile: nothing more to keep.
  if (prefs) co_await prefs->putString(kLangKey, lang);
  // Texts built from values other than Tr.t (formatters reading isArabicUi)
  // re-evaluate too.
  i18n.bumpRevision();
}

// Fills only a missing or empty "locale"; another value stays, even an unsupported one. Run after
// sanitizePersistedLocales, it also replaces a value removed there.
QCoro::Task<void> seedDefaultLocale(CacheHelper& prefs) {
  const auto saved = prefs.getDataString(kLocaleKey);
  if (!saved || saved->isEmpty()) co_await prefs.putString(kLocaleKey, startLanguage());
}

QCoro::Task<void> sanitizePersistedLocales(CacheHelper& prefs) {
  // A copy of the keys, so the removals below do not disturb the loop. The store is used again
  // after each wait and must outlive the task.
  QStringList keys = prefs.getKeys().values();
  std::sort(keys.begin(), keys.end());  // the store keeps no order; make it stable
  for (const QString& key : keys) {
    // Matches any key containing "locale" in any letter case, not just the one used here; values
    // of another kind than string are left alone.
    if (!key.toLower().contains(QLatin1String("locale"))) continue;
    const auto value = prefs.get(key);
    if (!value || !std::holds_alternative<QString>(*value)) continue;
    if (isValidPersistedLocale(std::get<QString>(*value))) continue;
    co_await prefs.removeData(key);
  }
}

QCoro::Task<void> syncLangFromLocale(CacheHelper& prefs) {
  const auto saved = prefs.getDataString(kLocaleKey);
  if (!saved || saved->isEmpty()) co_return;
  // Trimmed: the sanitiser keeps a padded value, and " fr" is no language.
  QString text = saved->trimmed();
  text.replace('-', '_');
  // "pt-BR" has become "pt_BR" and gives "pt"; text without a separator is taken whole. "_BR"
  // gives an empty part, and "lang" then stays as it was.
  const QString lang = text.section('_', 0, 0);
  if (lang.isEmpty()) co_return;
  setAnswerLanguage(lang);
  co_await prefs.putString(kLangKey, lang);
}

QString resolveTenantCountryCode(CacheHelper& prefs) {
  return resolveTenantCountryCode(prefs, QLocale::territoryToCode(QLocale::system().territory()));
}

// The system country is a parameter, so the choice does not depend on the machine it runs on.
QString resolveTenantCountryCode(CacheHelper& prefs, const QString& systemCountry) {
  std::optional<QString> storeCountry;
  if (auto user = CachingData::getCachedUserData(prefs); user && user->user && user->user->store)
    storeCountry = user->user->store->country;
  std::optional<QString> remember;
  const QString code = pickTenantCountry(storeCountry, prefs.getDataString(kLastCountryKey), systemCountry, &remember);
  // Not awaited: the memory copy changes at once, so the next call already passes the new code to
  // pickTenantCountry.
  if (remember) (void)prefs.putString(kLastCountryKey, *remember);
  return code;
}

QString flagIsoForLanguage(CacheHelper* prefs, const QString& language) {
  const QString lang = language.isEmpty() ? currentUiLanguage() : mapLegacyLanguageCode(language);
  // Only Arabic takes its flag from a country, so other languages return here without reading or
  // writing a preference.
  if (lang != QLatin1String("ar")) return flagIsoForLanguage(lang, QString());
  return flagIsoForLanguage(lang, prefs ? resolveTenantCountryCode(*prefs)
                                        : pickTenantCountry(std::nullopt, std::nullopt,
                                                            QLocale::territoryToCode(QLocale::system().territory()),
                                                            nullptr));
}

// Arabic tries nameAr, name, nameEn; otherwise the order is reversed. A blank name counts as
// missing: with nameAr "  " and name "Tea", Arabic gives "Tea". The result is trimmed, and empty
// when no name is left.
QString pickLocalizedName(const LocalizedNames& names, bool arabic) {
  const std::optional<QString>* order[3];
  if (arabic) {
    order[0] = &names.nameAr, order[1] = &names.name, order[2] = &names.nameEn;
  } else {
    order[0] = &names.nameEn, order[1] = &names.name, order[2] = &names.nameAr;
  }
  for (const auto* n : order) {
    if (!*n) continue;
    const QString t = (*n)->trimmed();
    if (!t.isEmpty()) return t;
  }
  return QString();
}

QString localizedCategoryName(const LocalizedNames& record) { return pickLocalizedName(record, isArabicUi()); }

QString localizedCategoryName(const nlohmann::ordered_json& record) {
  return localizedCategoryName(
      LocalizedNames{jsonText(record, "name_ar"), jsonText(record, "name"), jsonText(record, "name_en")});
}

QString localizedOrderProductName(const LocalizedNames* product) {
  return product ? pickLocalizedName(*product, isArabicUi()) : QString();
}

// A null pointer and a JSON null both give an empty name, and so does any record that is not an
// object, through jsonText.
QString localizedOrderProductName(const nlohmann::ordered_json* product) {
  if (!product || product->is_null()) return QString();
  return localizedCategoryName(*product);
}

}  // namespace vel
