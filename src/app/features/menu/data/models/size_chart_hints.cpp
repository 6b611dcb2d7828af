/*
 * Finds the equivalents of a chosen size in the store's charts and joins them into one line.
 * hintFor normalises the size and system, then tries the two column charts through alignedHint and
 * the men's and women's shoe rows through rowHint. Both helpers expect the system trimmed and in
 * upper case.
 */
#include "features/menu/data/models/size_chart_hints.h"

#include "core/models/model_fields.h"
#include "core/utils/number_text.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

const QString kDot = QStringLiteral(" \u00B7 ");

// Gives nothing for a text that is no number, such as "XL", which sends sameSize to the comparison
// by text.
std::optional<double> asNumber(const QString& t)
{
  const QByteArray b = t.trimmed().toUtf8();
  return numtext::parseDecimal(std::string_view(b.constData(), static_cast<size_t>(b.size())));
}

// Numbers compare by value (38 equals 38.0), anything else by its text.
bool sameSize(const Json& entry, const QString& size)
{
  const QString t = coerceString(entry).value_or(QString());
  const auto a = asNumber(t);
  const auto b = asNumber(size);
  if (a && b) return *a == *b;
  return t == size;
}

QString catalogProfileEntryText(const Json& v) { return coerceString(v).value_or(QStringLiteral("null")); }

// Finds the system's column, then the size's index in it, and reads the other columns at that
// index. It gives nothing when the system or size is missing, or when no other column reaches the
// index.
std::optional<QString> alignedHint(const Json& chart, const QString& system, const QString& size)
{
  const Json* column = nullptr;
  std::string columnKey;
  for (auto it = chart.begin(); it != chart.end(); ++it) {
    // The first key that matches regardless of case is the column; its own spelling is kept so
    // that the loop over the others can leave it out.
    if (QString::fromStdString(it.key()).toUpper() == system) {
      column = &it.value();
      columnKey = it.key();
      break;
    }
  }
  if (!column || !column->is_array()) return std::nullopt;
  size_t index = 0;
  bool found = false;
  for (; index < column->size(); ++index) {
    if (sameSize((*column)[index], size)) {
      found = true;
      break;
    }
  }
  if (!found) return std::nullopt;
  QStringList parts;
  for (auto it = chart.begin(); it != chart.end(); ++it) {
    if (it.key() == columnKey || it.key() == "note") continue;
    if (!it.value().is_array() || it.value().size() <= index) continue;
    parts << QString::fromStdString(it.key()).replace(u'_', u'/') + u' ' + catalogProfileEntryText(it.value()[index]);
  }
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(kDot);
}

// Lists the row's other entries in the row's own order, leaving out the system asked for and the
// note; a row with nothing else gives no hint.
std::optional<QString> rowHint(const Json& row, const QString& system)
{
  QStringList parts;
  for (auto it = row.begin(); it != row.end(); ++it) {
    const QString key = QString::fromStdString(it.key());
    if (key.toUpper() == system || it.key() == "note") continue;
    parts << key.toUpper() + u' ' + catalogProfileEntryText(it.value());
  }
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(kDot);
}

}  // namespace

std::optional<QString> SizeChartHints::hintFor(const QString& sizeSystem, const Json* charts, const QString& rawSize)
{
  const QString size = rawSize.trimmed();
  if (!charts || charts->is_null() || size.isEmpty()) return std::nullopt;
  const QString system = sizeSystem.trimmed().toUpper();
  for (const char* name : {"women_numeric", "men_chest_waist"}) {
    const Json& chart = jsonField(*charts, name);
    if (!chart.is_object()) continue;
    // A chart without a hint does not end the search: the next chart, and then the shoes, are
    // still tried.
    if (auto hint = alignedHint(chart, system, size)) return hint;
  }
  const Json& shoes = jsonField(*charts, "shoes");
  if (!shoes.is_object()) return std::nullopt;
  for (const char* who : {"men", "women"}) {
    const Json& rows = jsonField(shoes, who);
    if (!rows.is_array()) continue;
    for (const Json& row : rows) {
      if (!row.is_object()) continue;
      for (auto it = row.begin(); it != row.end(); ++it) {
        if (QString::fromStdString(it.key()).toUpper() != system) continue;
        // The first key naming the system decides this row.
        if (sameSize(it.value(), size)) return rowHint(row, system);
        // The row names the system with another size, so the search goes on to the next row.
        break;
      }
    }
  }
  return std::nullopt;
}

}  // namespace vel
