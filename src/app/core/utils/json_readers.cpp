/*
 * Converts loosely typed JSON values into C++ types, where an empty optional means the value has
 * no reading as that type. Numbers pass through coerceNum, which keeps integers apart from
 * doubles; coerceInt and coerceDouble narrow its result, and numeric dates build on coerceInt.
 * jsonField gives a null value for an absent key, which the coerce functions turn into none or an
 * empty list, so the calls can be chained.
 */
#include "core/utils/json_readers.h"

#include "core/utils/number_text.h"

#include <QtCore/QLocale>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

std::optional<JsonNumber> parseNumberText(const std::string& raw)
{
  const QByteArray trimmed = QString::fromStdString(raw).trimmed().toUtf8();
  if (trimmed.isEmpty()) return std::nullopt;
  // s only views the bytes of trimmed, which must stay alive while it is used.
  const std::string_view s(trimmed.constData(), static_cast<size_t>(trimmed.size()));
  // Integers are tried first, so a long whole number keeps digits that a double would round away.
  if (auto i = numtext::parseInteger(s)) return JsonNumber::fromInt(*i);
  if (auto d = numtext::parseDecimal(s)) return JsonNumber::fromDouble(*d);
  return std::nullopt;
}

// Ordinary shortest round-trip text of a double.
QString doubleText(double d)
{
  if (std::isnan(d)) return QStringLiteral("NaN");
  if (std::isinf(d)) return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

std::optional<qint64> JsonNumber::toInt() const
{
  if (isInt_) return int_;
  if (!std::isfinite(double_)) return std::nullopt;
  // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
  const double t = std::trunc(double_);
  // 2^63 is exactly representable; anything at or above it does not fit.
  constexpr double kLimit = 9223372036854775808.0;
  // The limits differ because -2^63 fits and 2^63 does not; casting a double outside the range is
  // undefined.
  if (t >= kLimit || t < -kLimit) return std::nullopt;
  return static_cast<qint64>(t);
}

std::optional<JsonNumber> coerceNum(const Json& v)
{
  switch (v.type()) {
  case Json::value_t::number_integer:
    return JsonNumber::fromInt(v.get<qint64>());
  case Json::value_t::number_unsigned: {
    const auto u = v.get<quint64>();
    // A larger value becomes a double and may lose its low digits; toInt() then gives none, as it
    // is at or past 2^63.
    if (u <= static_cast<quint64>(std::numeric_limits<qint64>::max()))
      return JsonNumber::fromInt(static_cast<qint64>(u));
    return JsonNumber::fromDouble(static_cast<double>(u));
  }
  case Json::value_t::number_float:
    return JsonNumber::fromDouble(v.get<double>());
  case Json::value_t::string:
    return parseNumberText(v.get_ref<const std::string&>());
  case Json::value_t::boolean:
    return JsonNumber::fromInt(v.get<bool>() ? 1 : 0);
  default:
    return std::nullopt;
  }
}

std::optional<qint64> coerceInt(const Json& v)
{
  const auto n = coerceNum(v);
  if (!n) return std::nullopt;
  return n->toInt();
}

std::optional<double> coerceDouble(const Json& v)
{
  const auto n = coerceNum(v);
  if (!n) return std::nullopt;
  return n->toDouble();
}

// Any number but zero is true, while a text must be one of six words in any case: the number 2
// gives true, the text "2" none.
std::optional<bool> coerceBool(const Json& v)
{
  switch (v.type()) {
  case Json::value_t::boolean:
    return v.get<bool>();
  case Json::value_t::number_integer:
    return v.get<qint64>() != 0;
  case Json::value_t::number_unsigned:
    return v.get<quint64>() != 0;
  case Json::value_t::number_float:
    return v.get<double>() != 0.0;
  case Json::value_t::string: {
    const QString s = QString::fromStdString(v.get_ref<const std::string&>()).trimmed().toLower();
    if (s == u"true" || s == u"1" || s == u"yes") return true;
    if (s == u"false" || s == u"0" || s == u"no") return false;
    return std::nullopt;
  }
  default:
    return std::nullopt;
  }
}

std::optional<QString> coerceString(const Json& v)
{
  switch (v.type()) {
  case Json::value_t::null:
  case Json::value_t::discarded:
    return std::nullopt;
  case Json::value_t::string: {
    QString text = QString::fromStdString(v.get_ref<const std::string&>());
    // A text with letters past ASCII is made in the room of its UTF-8 bytes,
    // nearly twice what an Arabic name takes, and a record keeps it as long
    // as the record lives.
    if (text.capacity() > text.size()) text.squeeze();
    return text;
  }
  case Json::value_t::boolean:
    return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
  case Json::value_t::number_integer:
    return QString::number(v.get<qint64>());
  case Json::value_t::number_unsigned:
    return QString::number(v.get<quint64>());
  case Json::value_t::number_float: {
    const double d = v.get<double>();
    // Whole values print without fraction or exponent, 12.0 as "12"; the 1e15 bound also keeps the
    // cast in range.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
      return QString::number(static_cast<qint64>(d));
    return doubleText(d);
  }
  default:
    // Objects, arrays and binary values: their JSON text.
    return QString::fromStdString(v.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
}

std::vector<Json> coerceMapList(const Json& v)
{
  std::vector<Json> out;
  if (v.is_array() || v.is_object()) {
    out.reserve(v.size());
    // Iterating an object visits its member values, so {"a":{},"b":1} gives one entry, a copy of
    // the value of a.
    for (const auto& e : v) {
      if (e.is_object()) out.push_back(e);
    }
  }
  return out;
}

std::optional<QDateTime> coerceDateTime(const Json& v)
{
  if (v.is_number()) {
    const auto n = coerceInt(v);
    if (!n) return std::nullopt;
    qint64 ms = *n;
    // Values up to 100000000000 count as seconds, negative ones included: 1700000000 becomes
    // 1700000000000, while 1700000000000 is kept as milliseconds.
    if (ms <= 100000000000LL) {
      constexpr qint64 kMinSeconds = std::numeric_limits<qint64>::min() / 1000;
      // Guards the multiplication against overflow on the negative side; the test above already
      // bounds the positive one.
      if (ms < kMinSeconds) return std::nullopt;
      ms *= 1000;
    }
    const QDateTime dt = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    if (!dt.isValid()) return std::nullopt;
    return dt;
  }
  if (v.is_string()) {
    const QString s = QString::fromStdString(v.get_ref<const std::string&>()).trimmed();
    if (s.isEmpty()) return std::nullopt;
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid()) {
      // A blank between date and time is common in server output.
      QString t = s;
      // Index 10 is the place just after yyyy-MM-dd.
      if (t.size() > 10 && t.at(10) == QLatin1Char(' ')) t[10] = QLatin1Char('T');
      dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    }
    if (!dt.isValid()) return std::nullopt;
    return dt;
  }
  return std::nullopt;
}

std::optional<QDateTime> localDateTimeOfText(const QString& text)
{
  const QString s = text.trimmed();
  if (s.isEmpty()) return std::nullopt;
  QDateTime t = QDateTime::fromString(s, Qt::ISODateWithMs);
  if (!t.isValid()) t = QDateTime::fromString(s, Qt::ISODate);
  if (!t.isValid()) t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!t.isValid()) return std::nullopt;
  // A text with an offset or Z is shifted to local time; one without is taken as local already.
  // coerceDateTime does no such conversion.
  return t.toLocalTime();
}

// Returns a reference into obj, or to the shared null, so obj must outlive its use.
const Json& jsonField(const Json& obj, std::string_view key)
{
  static const Json kNull;
  if (!obj.is_object()) return kNull;
  const auto it = obj.find(key);
  if (it == obj.end()) return kNull;
  return *it;
}

}  // namespace vel
