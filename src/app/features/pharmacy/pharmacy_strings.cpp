/*
 * Looks up the pharmacy screens' texts in one table and turns stored date text into the form they
 * show. A key goes through t(), which picks the column by isArabic(), finds the row and then fills
 * the {name} placeholders. Date text goes through dateText(), where parseDateTime() reads it and
 * date() writes the local day. isArabic() asks for the UI language on each call, so a changed
 * language shows in the next text.
 */
#include "features/pharmacy/pharmacy_strings.h"

#include <QtCore/QStringList>

#include "core/i18n/app_i18n.h"

namespace vel {
namespace {

// Both columns are UTF-8 and must carry the same placeholders, such as {date} in "expired", since
// a caller passes one set of values for either language.
struct PharmacyText {
  const char* key;
  const char* ar;
  const char* en;
};

// clang-format off
constexpr PharmacyText kPharmacyTexts[] = {
    {"expired", "العلبة دي منتهية الصلاحية ({date}) — ماينفعش تتباع", "This box expired ({date}) — it cannot be sold"},
    {"expiredNoDate", "العلبة دي منتهية الصلاحية — ماينفعش تتباع", "This box has expired — it cannot be sold"},
    {"batchQty", "الكمية", "Qty"},
    {"batchExpiry", "الصلاحية", "Expiry"},
    {"batchExpiring", "قرب يخلص", "Expiring soon"},
    {"batchNone", "مفيش باتشات متاحة", "No batches available"},
    {"rxOnlyConfirm", "المنتج ده محتاج روشتة — اتأكدت؟", "This product needs a prescription — checked?"},
    {"rxOnlyYes", "أيوه، اتأكدت", "Yes, checked"},
    {"cancel", "إلغاء", "Cancel"},
    {"rxTitle", "روشتة", "Prescription"},
    {"rxControlledNote", "دوا مراقب، لازم بيانات الروشتة", "controlled medicine, prescription details needed"},
    {"rxNumber", "رقم الروشتة", "Prescription no."},
    {"rxPatient", "اسم المريض", "Patient name"},
    {"rxDoctor", "اسم الدكتور (اختياري)", "Doctor (optional)"},
    {"rxRequired", "مطلوب", "Required"},
    {"rxContinue", "متابعة", "Continue"},
    {"rxOffline", "مفيش نت — الروشتة هتتسجل على الجهاز وتتبعت مع البيع أول ما النت يرجع، من غير رمز الصيدلي.",
     "No internet — the prescription is saved on this device and sent with the sale when back online, without the pharmacist PIN."},
    {"pinTitle", "تأكيد الصيدلي", "Pharmacist approval"},
    {"pinMessage", "رمز الصيدلي اللي بيصرف الدوا المراقب", "PIN of the pharmacist dispensing this controlled medicine"},
    {"pinNotPharmacist", "الرمز ده مش لصيدلي. الدوا ده محتاج رمز صيدلي مسموح له يصرف الأدوية المراقبة.",
     "That PIN is not a pharmacist's. This medicine needs a pharmacist allowed to dispense controlled drugs."},
    {"pinNoConnection", "مفيش اتصال. رمز الصيدلي محتاج نت عشان يتأكد.",
     "No connection. The pharmacist PIN needs the internet to check."},
    {"pinGeneric", "معرفناش نتأكد من الرمز، جرّب تاني", "Could not check the PIN, try again"},
    {"pinNoCheck", "سيرفر المحل مش بيقدر يتأكد من رمز الصيدلي.", "The store's server cannot check a pharmacist PIN."},
};
// clang-format on

}  // namespace

bool PharmacyStrings::isArabic()
{
  static const QStringList latin{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("es"),
                                 QStringLiteral("fr"), QStringLiteral("zh")};
  // Two letters decide, so "en-US" and "EN" both count as en. An empty or unlisted language gives
  // Arabic. German, Spanish, French and Chinese get the English column, as the table has no
  // others.
  return !latin.contains(currentUiLanguage().left(2).toLower());
}

QString PharmacyStrings::t(const QString& key, const QMap<QString, QString>& values)
{
  return t(isArabic(), key, values);
}

QString PharmacyStrings::t(bool arabic, const QString& key, const QMap<QString, QString>& values)
{
  QString text = key;
  for (const PharmacyText& e : kPharmacyTexts)
    if (key == QLatin1String(e.key)) text = QString::fromUtf8(arabic ? e.ar : e.en);
  // The map key gets its braces here: "date" with the value 05/03/2026 turns "({date})" into
  // "(05/03/2026)". A placeholder without a value stays in the text.
  for (auto it = values.begin(); it != values.end(); ++it)
    text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
  return text;
}

std::optional<QDateTime> PharmacyStrings::parseDateTime(const QString& text)
{
  const QString s = text.trimmed();
  if (s.isEmpty()) return std::nullopt;
  QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
  if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
  if (!dt.isValid()) {
    const QDate d = QDate::fromString(s, Qt::ISODate);
    if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
  }
  if (!dt.isValid()) return std::nullopt;
  // Text with an offset or Z moves to the local clock, which can change the day:
  // 2026-03-05T23:30:00Z becomes 6 March, 01:30, at UTC+2. Text without an offset counts as local
  // already.
  return dt.toLocalTime();
}

QString PharmacyStrings::dateText(const std::optional<QString>& text)
{
  if (!text) return {};
  const QString s = text->trimmed();
  if (s.isEmpty()) return {};
  if (const auto dt = parseDateTime(s)) return date(dt->date());
  // Text that is no ISO date, such as "03/2026", is shown as it came instead of being lost.
  return s;
}

}  // namespace vel
