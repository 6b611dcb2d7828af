/*
 * Reads loosely typed JSON values into Qt types, giving none or a default where a value does not
 * fit. Lookups go through `at`, which hands out a shared null for whatever is absent, and the
 * readers treat null like any other unreadable value. The integer and money readers all rest on
 * intOrNull, and dates rest on `string`, so a change to either base shifts the others.
 */
#include "features/delivery/domain/entities/json_read.h"

#include <QtCore/QRegularExpression>

#include <cmath>
#include <limits>

namespace vel {

namespace {

// `at` returns a reference, so an absent member needs a null that outlives the call; this one
// lives as long as the program.
const JsonRead::Json& nullJson()
{
  static const JsonRead::Json none;
  return none;
}

}  // namespace

std::optional<qint64> JsonRead::intOrNull(const Json& value)
{
  // Comes before the signed test, which is also true for unsigned numbers: there a value above the
  // qint64 range would wrap to a negative one.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
    return qint64(u);
  }
  if (value.is_number_integer()) return value.get<qint64>();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // std::round takes halves away from zero; what does not fit is none.
    const double r = std::round(d);
    // The bound lies just under the qint64 limit of about 9.22e18, because casting a double
    // outside that range is undefined.
    if (!std::isfinite(r) || r >= 9.2e18 || r <= -9.2e18) return std::nullopt;
    return qint64(r);
  }
  if (value.is_string()) {
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    // " +15 " arrives here as "+15" and gives 15. A text of digits too long for qint64 passes the
    // pattern but fails here and gives none.
    const qint64 n = (text.startsWith(u'+') ? text.mid(1) : text).toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
  }
  return std::nullopt;
}

qint64 JsonRead::readInt(const Json& value, qint64 fallback) { return intOrNull(value).value_or(fallback); }

// Rounds but does not scale: the number 15.5 gives 16 minor units, not 1550, and the text "15.5"
// gives 0.
qint64 JsonRead::readMinor(const Json& value) { return intOrNull(value).value_or(0); }

bool JsonRead::readBool(const Json& value)
{
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_integer() || value.is_number_unsigned()) return value.get<qint64>() != 0;
  if (value.is_number_float()) return value.get<double>() != 0;
  if (value.is_string()) {
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed().toLower();
    // Stricter than for numbers: the number 2 is true, the text "2" is false.
    return text == u"1" || text == u"true";
  }
  return false;
}

std::optional<QString> JsonRead::string(const Json& value)
{
  if (value.is_null()) return std::nullopt;
  // A number or a bool becomes its JSON text, 12 giving "12". Strings skip dump, which would put
  // quotes around them.
  const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                         : QString::fromStdString(value.dump());
  if (text.isEmpty()) return std::nullopt;
  return text;
}

std::optional<QDateTime> JsonRead::date(const Json& value)
{
  const std::optional<QString> text = string(value);
  if (!text) return std::nullopt;
  QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(*text, Qt::ISODate);
  if (!at.isValid()) return std::nullopt;
  // A time with an offset or Z is converted to the local zone; one without is taken as local
  // already.
  return at.toLocalTime();
}

JsonRead::Json JsonRead::map(const Json& value) { return value.is_object() ? value : Json::object(); }

std::optional<double> JsonRead::doubleOrNull(const Json& value)
{
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    bool ok = false;
    const double d = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
    if (ok && std::isfinite(d)) return d;
  }
  return std::nullopt;
}

// The result refers into `object`, so it must not be kept longer than `object` itself, least of
// all when that is a temporary.
const JsonRead::Json& JsonRead::at(const Json& object, const char* key)
{
  if (!object.is_object()) return nullJson();
  const auto it = object.find(key);
  return it == object.end() ? nullJson() : *it;
}

bool JsonRead::has(const Json& object, const char* key) { return object.is_object() && object.contains(key); }

}  // namespace vel
