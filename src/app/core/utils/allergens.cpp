/*
 * Keeps a fixed table of codes with their English and Arabic labels, filters JSON lists down to
 * those codes and looks for allergy words in free notes. The table's order decides the order of
 * codes() and so of parse(), while labels() keeps the order of its input.
 */
#include "core/utils/allergens.h"

#include <QtCore/QSet>
#include <nlohmann/json.hpp>

#include <array>

namespace vel {

namespace {

struct AllergenInfo {
  const char* code;
  const char* english;
  const char* arabic;
};

// A new row needs the count raised with it. Codes must be lower case, because parse() lower-cases
// the input before it compares.
constexpr std::array<AllergenInfo, 12> kAllergens{{
  {"gluten", "Gluten", "جلوتين"},
  {"dairy", "Dairy / lactose", "لاكتوز / ألبان"},
  {"eggs", "Eggs", "بيض"},
  {"peanuts", "Peanuts", "فول سوداني"},
  {"tree_nuts", "Tree nuts", "مكسرات"},
  {"sesame", "Sesame", "سمسم"},
  {"soy", "Soy", "صويا"},
  {"fish", "Fish", "سمك"},
  {"shellfish", "Shellfish", "جمبري / قشريات"},
  {"mustard", "Mustard", "مسطردة"},
  {"celery", "Celery", "كرفس"},
  {"sulphites", "Sulphites", "كبريتيت"},
}};

}  // namespace

const QStringList& Allergens::codes()
{
  static const QStringList list = [] {
    QStringList l;
    for (const auto& a : kAllergens) l << QString::fromLatin1(a.code);
    return l;
  }();
  return list;
}

QStringList Allergens::parse(const nlohmann::ordered_json& value)
{
  if (!value.is_array()) return {};
  QSet<QString> present;
  for (const auto& e : value) {
    if (e.is_string()) present.insert(QString::fromStdString(e.get_ref<const std::string&>()).trimmed().toLower());
  }
  QStringList out;
  // Walking the known codes instead of the input gives the fixed order and drops repeats: [" Soy
  // ", "eggs", "soy"] gives eggs, soy.
  for (const QString& code : codes()) {
    if (present.contains(code)) out << code;
  }
  return out;
}

QString Allergens::label(const QString& code, bool arabic)
{
  for (const auto& a : kAllergens) {
    if (code == QLatin1String(a.code)) return QString::fromUtf8(arabic ? a.arabic : a.english);
  }
  return {};
}

QString Allergens::labels(const QStringList& codes, bool arabic)
{
  QStringList parts;
  for (const QString& c : codes) {
    const QString l = label(c, arabic);
    if (!l.isEmpty()) parts << l;
  }
  return parts.join(QStringLiteral(" · "));
}

bool Allergens::noteMentions(const QString& note)
{
  if (note.trimmed().isEmpty()) return false;
  // Matched as substrings of the lower-cased note, so entries must be lower case; "allerg" finds
  // both "Allergy" and "allergic".
  static const QStringList kWords{
    QStringLiteral("حساسية"), QStringLiteral("حساسيه"), QStringLiteral("حساسيّة"),
    QStringLiteral("allerg"), QStringLiteral("alergia"), QStringLiteral("allergie"),
  };
  const QString lower = note.toLower();
  for (const QString& w : kWords) {
    if (lower.contains(w)) return true;
  }
  return false;
}

}  // namespace vel
