#pragma once
// The UI language of the till and the look-up of its texts.
//
// C++: vel::translate("key"), vel::translate("key", {"3"}) for "{}", and
// vel::translateNamed("key", {{"minutes", "5"}}) for "{minutes}". A key
// missing in the current language is taken from English, and a key found
// nowhere reads as itself.
//
// QML: the singleton `I18n` (this object) and `Tr` (Tr.qml). Bindings written
// as `text: Tr.t("update_now")` or `Tr.t("auth.pinDigits", [n, 4])` or
// `Tr.t("pos_pin_err_locked_minutes", {minutes: m})` re-evaluate on every
// language switch, because Tr.t reads I18n.revision. Layout direction:
// `LayoutMirroring.enabled: I18n.isRtl` with childrenInherit at the root;
// keypads, amounts and PIN dots set `LayoutMirroring.enabled: false` to stay
// left to right.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json_fwd.hpp>

#include "core/i18n/locale_rules.h"
#include "core/state/list_model.h"

#include <optional>

class QQmlEngine;
class QJSEngine;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

class I18n : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString locale READ locale NOTIFY localeChanged)
  Q_PROPERTY(QString language READ language NOTIFY localeChanged)
  Q_PROPERTY(bool isArabic READ isArabic NOTIFY localeChanged)
  Q_PROPERTY(bool isRtl READ isRtl NOTIFY localeChanged)
  Q_PROPERTY(Qt::LayoutDirection layoutDirection READ layoutDirection NOTIFY localeChanged)
  // Grows on every change of the texts shown; bindings that read it
  // re-evaluate after a language switch.
  Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
  // The pickers' rows (code, name: the language's own name), in order.
  Q_PROPERTY(QObject* languages READ languages CONSTANT)

 public:
  static I18n& instance();
  static I18n* create(QQmlEngine*, QJSEngine*);

  // The locale's text form: "ar", "en", ... (always a supported language).
  QString locale() const { return language_; }
  QString language() const { return language_; }
  bool isArabic() const { return language_ == QLatin1String("ar"); }
  bool isRtl() const;
  Qt::LayoutDirection layoutDirection() const { return isRtl() ? Qt::RightToLeft : Qt::LeftToRight; }
  int revision() const { return revision_; }
  ListModel<LanguageChoice>* languages();

  // Current language, then English, then the key itself.
  QString text(const QString& key) const;

  // QML: args may be a list (positional "{}") or a map (named "{name}").
  Q_INVOKABLE QString t(const QString& key, const QVariant& args = QVariant()) const;
  // The Arabic flag follows the tenant country read from `prefs` (the
  // system's when none is given).
  Q_INVOKABLE QString flagIso(const QString& language = QString(), vel::CacheHelper* prefs = nullptr) const;
  // A product, category or order-line record {name_ar, name, name_en}.
  Q_INVOKABLE QString localizedName(const QVariantMap& record) const;
  Q_INVOKABLE QString ltr(const QString& text) const;
  // The view hands the till's preference store (QML: Prefs), where the
  // choice is kept.
  Q_INVOKABLE void switchLocale(const QString& locale, vel::CacheHelper* prefs);

  // Reads the saved locale ("locale") as the start language: its language
  // part when supported, else the start language "ar"; and the language the
  // back end answers in from "lang". Writes nothing.
  void initFromPreferences(const CacheHelper& prefs);
  // Makes `locale`'s language current without touching the preferences;
  // false (and nothing changes) for an unsupported language.
  bool setCurrentLanguage(const QString& locale);
  // Tells every binding that reads texts to re-evaluate.
  void bumpRevision();

 signals:
  void localeChanged();
  void revisionChanged();

 private:
  I18n();
  QString language_ = QStringLiteral("ar");
  int revision_ = 0;
  ListModel<LanguageChoice> languages_;
};

QString translate(const QString& key, const QStringList& args = {});
QString translateNamed(const QString& key, const QHash<QString, QString>& args);
// The Arabic text of `key` when `arabic`, else the English one, whatever
// the UI language (for texts that follow only whether the UI is Arabic).
QString translateArabicOrEnglish(bool arabic, const QString& key, const QStringList& args = {});
// A screen's text where the screen is told whether it is Arabic: the Arabic
// text when `arabic`, else the UI language's own when the UI is not Arabic
// (English where that language has none), else the English one. Paper and
// peers keep translateArabicOrEnglish, whose language is theirs, not the UI's.
QString translateOnScreen(bool arabic, const QString& key, const QStringList& args = {});
QString currentUiLanguage();
// Texts kept in Arabic and English only read in Arabic on an Arabic screen
// and in English on every other, as every text a language lacks does.
bool isArabicUi();

// The language switch every picker calls: makes the language current and
// saves it to "locale", writes its code to "lang", and redraws every text and
// the layout direction. An unsupported language changes nothing.
QCoro::Task<void> switchAppLocale(CacheHelper& prefs, QString locale);

// Start-up steps: "locale" seeded to "ar" when missing or empty; every stored
// key whose lower-cased name contains "locale" and whose string value is not a
// supported locale removed (values of other kinds are left alone); "lang" set
// to the language part of "locale" when that is a non-empty string.
QCoro::Task<void> seedDefaultLocale(CacheHelper& prefs);
QCoro::Task<void> sanitizePersistedLocales(CacheHelper& prefs);
QCoro::Task<void> syncLangFromLocale(CacheHelper& prefs);

// The upper-case country of the Arabic flag (the cached store's country, the
// last one recognised, the system's, else "EG"); remembers a recognised store
// country under "last_tenant_country_v1". Never fails.
QString resolveTenantCountryCode(CacheHelper& prefs);
// Same, with the system locale's country given (tests).
QString resolveTenantCountryCode(CacheHelper& prefs, const QString& systemCountry);
// flagIsoForLanguage with the Arabic flag resolved; empty `language` means the
// current UI language.
QString flagIsoForLanguage(CacheHelper* prefs, const QString& language);

// Display names of catalog records and order lines: in the Arabic UI the first
// non-blank of name_ar, name, name_en, otherwise of name_en, name, name_ar;
// trimmed; empty when all are blank.
struct LocalizedNames {
  std::optional<QString> nameAr;
  std::optional<QString> name;
  std::optional<QString> nameEn;
};
QString pickLocalizedName(const LocalizedNames& names, bool arabic);
QString localizedCategoryName(const LocalizedNames& record);
// A JSON record with "name_ar", "name", "name_en" (non-text values count as blank).
QString localizedCategoryName(const nlohmann::ordered_json& record);
// The empty text for no product.
QString localizedOrderProductName(const LocalizedNames* product);
QString localizedOrderProductName(const nlohmann::ordered_json* product);
// Any record type with nameAr / name / nameEn members (QString or optional).
template <class Record>
QString localizedCategoryName(const Record& r)
  requires requires { r.nameAr; r.name; r.nameEn; }
{
  return localizedCategoryName(LocalizedNames{r.nameAr, r.name, r.nameEn});
}
template <class Record>
QString localizedOrderProductName(const Record* r)
  requires requires { r->nameAr; r->name; r->nameEn; }
{
  if (!r) return QString();
  const LocalizedNames n{r->nameAr, r->name, r->nameEn};
  return localizedOrderProductName(&n);
}

}  // namespace vel
