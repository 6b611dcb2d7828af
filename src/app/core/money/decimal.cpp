#include "core/money/decimal.h"

#include "core/utils/digits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>

namespace vel {

using Json = nlohmann::ordered_json;
using Raw = Decimal::Raw;

namespace {

constexpr Raw kUnit = 1'000'000;
// Parsed values stay below 10^24, i.e. below 10^30 millionths.
constexpr int kMaxRawDigits = 30;

Raw pow10(int n)
{
  Raw r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

Raw checkedAdd(Raw a, Raw b)
{
  Raw out;
  if (__builtin_add_overflow(a, b, &out)) throw std::overflow_error("decimal overflow");
  return out;
}

Raw checkedMul(Raw a, Raw b)
{
  Raw out;
  if (__builtin_mul_overflow(a, b, &out)) throw std::overflow_error("decimal overflow");
  return out;
}

// n / d rounded half away from zero (d != 0).
Raw divideHalfAway(Raw n, Raw d)
{
  Raw q = n / d;
  Raw r = n % d;
  if (r != 0) {
    const Raw ar = r < 0 ? -r : r;
    const Raw ad = d < 0 ? -d : d;
    if (ar >= ad - ar) q += ((n < 0) != (d < 0)) ? -1 : 1;
  }
  return q;
}

std::string digitsOf(Raw v)
{
  // |v| as decimal digits; v is never the 128-bit minimum here.
  if (v < 0) v = -v;
  if (v == 0) return "0";
  std::string s;
  while (v > 0) {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<Decimal> Decimal::parse(std::string_view s)
{
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Significant digits of integer and fraction, and the power of ten of the
  // last of them.
  std::string digits;
  long long exponent = 0;
  size_t i = 0, seen = 0;
  for (; i < s.size() && isDigit(s[i]); ++i, ++seen) {
    if (digits.empty() && s[i] == '0') continue;
    digits += s[i];
  }
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && isDigit(s[i]); ++i, ++seen) {
      --exponent;
      if (digits.empty() && s[i] == '0') continue;
      digits += s[i];
    }
  }
  if (seen == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool negExp = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) { negExp = s[i] == '-'; ++i; }
    size_t expDigits = 0;
    long long e = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, ++expDigits) {
      if (e < 1'000'000'000) e = e * 10 + (s[i] - '0');
    }
    if (expDigits == 0) return std::nullopt;
    exponent += negExp ? -e : e;
  }
  if (i != s.size()) return std::nullopt;
  if (digits.empty()) return Decimal();

  // The value is digits * 10^exponent; in millionths, digits * 10^shift.
  const long long shift = exponent + kPlaces;
  Raw raw = 0;
  if (shift >= 0) {
    if (static_cast<long long>(digits.size()) + shift > kMaxRawDigits) return std::nullopt;
    for (char c : digits) raw = raw * 10 + (c - '0');
    raw *= pow10(static_cast<int>(shift));
  } else {
    // Drop the last -shift digits; the first dropped one decides the
    // rounding (half away from zero needs no more).
    const long long drop = -shift;
    const long long keep = static_cast<long long>(digits.size()) - drop;
    if (keep > kMaxRawDigits) return std::nullopt;
    if (keep >= 0) {
      for (long long k = 0; k < keep; ++k) raw = raw * 10 + (digits[static_cast<size_t>(k)] - '0');
      if (keep < static_cast<long long>(digits.size()) && digits[static_cast<size_t>(keep)] >= '5') ++raw;
    }
    // keep < 0: below half a millionth, reads as 0.
  }
  return fromRaw(negative ? -raw : raw);
}

std::optional<Decimal> Decimal::parse(const QString& text)
{
  const QByteArray bytes = latinDigits(text.trimmed()).toUtf8();
  return parse(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

std::optional<Decimal> Decimal::fromDouble(double value)
{
  if (!std::isfinite(value)) return std::nullopt;
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  if (res.ec != std::errc()) return std::nullopt;
  return parse(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

Decimal operator+(Decimal a, Decimal b) { return Decimal::fromRaw(checkedAdd(a.raw_, b.raw_)); }

Decimal operator-(Decimal a, Decimal b) { return a + (-b); }

Decimal Decimal::operator-() const
{
  if (raw_ == std::numeric_limits<Raw>::min()) throw std::overflow_error("decimal overflow");
  return fromRaw(-raw_);
}

Decimal operator*(Decimal a, Decimal b)
{
  // a = whole * 10^6 + part: whole * b is exact, part * b / 10^6 is rounded
  // once, so only a result that does not fit can overflow.
  const Raw whole = a.raw_ / kUnit;
  const Raw part = a.raw_ % kUnit;
  return Decimal::fromRaw(checkedAdd(checkedMul(whole, b.raw_), divideHalfAway(checkedMul(part, b.raw_), kUnit)));
}

Decimal operator/(Decimal a, Decimal b)
{
  if (b.raw_ == 0) throw std::domain_error("decimal division by zero");
  return Decimal::fromRaw(divideHalfAway(checkedMul(a.raw_, kUnit), b.raw_));
}

Decimal Decimal::round(int places, Rounding mode) const
{
  if (places >= kPlaces) return *this;
  if (places < 0) places = 0;
  const Raw unit = pow10(kPlaces - places);
  Raw q = raw_ / unit;
  const Raw r = raw_ % unit;
  if (r != 0) {
    const Raw ar = r < 0 ? -r : r;
    const Raw away = raw_ < 0 ? -1 : 1;
    switch (mode) {
    case Rounding::HalfAwayFromZero:
      if (2 * ar >= unit) q += away;
      break;
    case Rounding::HalfEven:
      if (2 * ar > unit || (2 * ar == unit && q % 2 != 0)) q += away;
      break;
    case Rounding::TowardZero:
      break;
    }
  }
  return fromRaw(q * unit);
}

QString Decimal::toString() const { return QString::fromStdString(toStdString()); }

std::string Decimal::toStdString() const
{
  std::string d = digitsOf(raw_);
  if (d.size() <= static_cast<size_t>(kPlaces)) d.insert(0, static_cast<size_t>(kPlaces) + 1 - d.size(), '0');
  std::string intPart = d.substr(0, d.size() - kPlaces);
  std::string frac = d.substr(d.size() - kPlaces);
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  std::string out = raw_ < 0 ? "-" : "";
  out += intPart;
  if (!frac.empty()) out += "." + frac;
  return out;
}

QString Decimal::toFixed(int places) const
{
  places = std::clamp(places, 0, static_cast<int>(kPlaces));
  const Decimal r = roundHalfAwayFromZero(places);
  std::string d = digitsOf(r.raw_);
  if (d.size() <= static_cast<size_t>(kPlaces)) d.insert(0, static_cast<size_t>(kPlaces) + 1 - d.size(), '0');
  std::string out = r.raw_ < 0 ? "-" : "";
  out += d.substr(0, d.size() - kPlaces);
  if (places > 0) out += "." + d.substr(d.size() - kPlaces, static_cast<size_t>(places));
  return QString::fromStdString(out);
}

double Decimal::toDouble() const
{
  // Both are whole numbers a double holds exactly, so the one division is
  // rounded once, to the double nearest the decimal value: what reading its
  // text gives, without writing the text.
  constexpr Raw kExact = Raw(1) << 53;
  if (raw_ > -kExact && raw_ < kExact) return double(static_cast<qint64>(raw_)) / double(kUnit);
  const std::string s = toStdString();
  double out = 0.0;
  std::from_chars(s.data(), s.data() + s.size(), out);
  return out;
}

std::optional<qint64> Decimal::toInt() const
{
  const Raw whole = raw_ / kUnit;
  if (whole > std::numeric_limits<qint64>::max() || whole < std::numeric_limits<qint64>::min()) return std::nullopt;
  return static_cast<qint64>(whole);
}

Json Decimal::toJson() const
{
  if (isWhole()) {
    if (const auto i = toInt()) return Json(*i);
  }
  const double d = toDouble();
  // Past 2^53 a double holds no fraction, so the nearest double of such an
  // amount can be whole: it is written as the integer that reading it back
  // writes, and a record read and written again keeps the same text.
  if (std::trunc(d) == d && d > -9.2e18 && d < 9.2e18) return Json(static_cast<qint64>(d));
  return Json(d);
}

Json Decimal::toJsonReal() const { return Json(toDouble()); }

std::ostream& operator<<(std::ostream& os, const Decimal& d) { return os << d.toStdString(); }

std::optional<Decimal> coerceDecimal(const Json& v)
{
  switch (v.type()) {
  case Json::value_t::number_integer:
    return Decimal(v.get<qint64>());
  case Json::value_t::number_unsigned:
    return Decimal::parse(std::to_string(v.get<quint64>()));
  case Json::value_t::number_float:
    return Decimal::fromDouble(v.get<double>());
  case Json::value_t::string:
    return Decimal::parse(QString::fromStdString(v.get_ref<const std::string&>()));
  case Json::value_t::boolean:
    return Decimal(v.get<bool>() ? 1 : 0);
  default:
    return std::nullopt;
  }
}

}  // namespace vel
