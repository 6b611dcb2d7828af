#pragma once
// Exact decimal money and quantities. Binary doubles cannot hold 0.1, so
// sums drift and a halfway value rounds the wrong way; every amount the till
// computes goes through this type instead.
//
// A Decimal is a whole number of millionths (a 128-bit integer of units of
// 10^-6): six places are enough for a weighed line (3-decimal weight times a
// 3-decimal unit price is exact) and leave room far beyond any till total.
//
//   +, - and unary -   exact
//   *                  exact to six places, the seventh rounded half away
//                      from zero (0.333 * 10.5 is 3.4965 exactly)
//   /                  six places, rounded half away from zero; a zero
//                      divisor throws std::domain_error
//   overflow           beyond about +-1.7e32 throws std::overflow_error;
//                      parsed values are limited to below 1e24, so sums of
//                      real amounts never get near it
//
// Texts: parse() reads "[+-]digits[.digits][e[+-]digits]" (".5" and "5."
// too); more than six places are rounded half away from zero. The QString
// form is trimmed first and accepts Arabic-Indic and Persian digits and the
// Arabic decimal separator. toString() writes the shortest exact text: no
// exponent, no trailing zeros, a whole number without a point ("12", "0.3",
// "-3.4965").
//
// JSON: nlohmann keeps a JSON real as a double, so the exact digits of a
// number in a parsed document are already gone. fromDouble() therefore reads
// the double's shortest round-trip text, which gives back the digits the
// sender wrote for every number of up to 15 significant digits (every amount
// a till meets). toJson() writes a whole value as a JSON integer and any
// other as a real whose shortest text is again the exact decimal (up to 15
// significant digits); toJsonReal() writes a real even for a whole value
// (15 as 15.0) where a body asks for one.
//
// Rounding rules are named helpers (roundHalfAwayFromZero, roundHalfEven,
// truncate) so each rule has one place and one table test.
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <nlohmann/json_fwd.hpp>

#include <compare>
#include <iosfwd>
#include <optional>
#include <string_view>

namespace vel {

class Decimal {
 public:
  static constexpr int kPlaces = 6;
  using Raw = __int128;

  enum class Rounding { HalfAwayFromZero, HalfEven, TowardZero };

  constexpr Decimal() = default;
  // Whole numbers convert implicitly (price * quantity); doubles never do.
  constexpr Decimal(int whole) : raw_(static_cast<Raw>(whole) * kUnit) {}
  constexpr Decimal(qint64 whole) : raw_(static_cast<Raw>(whole) * kUnit) {}
  Decimal(double) = delete;
  Decimal(float) = delete;

  // None when the text is not a decimal number or is 1e24 or more in size.
  static std::optional<Decimal> parse(std::string_view text);
  static std::optional<Decimal> parse(const QString& text);
  static std::optional<Decimal> parse(const char* text) { return parse(std::string_view(text)); }
  // The double's shortest round-trip text, parsed. None when not finite.
  static std::optional<Decimal> fromDouble(double value);
  // A value of `raw` millionths.
  static constexpr Decimal fromRaw(Raw raw) { Decimal d; d.raw_ = raw; return d; }
  constexpr Raw raw() const { return raw_; }

  friend Decimal operator+(Decimal a, Decimal b);
  friend Decimal operator-(Decimal a, Decimal b);
  friend Decimal operator*(Decimal a, Decimal b);
  friend Decimal operator/(Decimal a, Decimal b);
  Decimal operator-() const;
  Decimal& operator+=(Decimal o) { return *this = *this + o; }
  Decimal& operator-=(Decimal o) { return *this = *this - o; }
  Decimal& operator*=(Decimal o) { return *this = *this * o; }
  Decimal& operator/=(Decimal o) { return *this = *this / o; }
  friend constexpr auto operator<=>(const Decimal&, const Decimal&) = default;
  friend constexpr bool operator==(const Decimal&, const Decimal&) = default;

  // `places` below 0 counts as 0; six or more leave the value as it is.
  Decimal round(int places, Rounding mode) const;
  // 2.345 -> 2.35, -2.345 -> -2.35 (to 2 places).
  Decimal roundHalfAwayFromZero(int places) const { return round(places, Rounding::HalfAwayFromZero); }
  // 2.345 -> 2.34, 2.355 -> 2.36 (to 2 places).
  Decimal roundHalfEven(int places) const { return round(places, Rounding::HalfEven); }
  // 2.349 -> 2.34, -2.349 -> -2.34 (to 2 places).
  Decimal truncate(int places) const { return round(places, Rounding::TowardZero); }

  bool isZero() const { return raw_ == 0; }
  bool isNegative() const { return raw_ < 0; }
  bool isWhole() const { return raw_ % kUnit == 0; }
  Decimal abs() const { return raw_ < 0 ? -*this : *this; }

  // Shortest exact text ("12", "0.3", "-3.4965").
  QString toString() const;
  std::string toStdString() const;
  // Rounded half away from zero to exactly `places` decimals ("12.50");
  // `places` is clamped to 0..6.
  QString toFixed(int places) const;
  // The nearest double (for display and geometry, never for arithmetic).
  double toDouble() const;
  // Truncated toward zero; none when it does not fit 64 bits.
  std::optional<qint64> toInt() const;
  // A whole value that fits 64 bits as a JSON integer, else a JSON real.
  nlohmann::ordered_json toJson() const;
  // Always a JSON real.
  nlohmann::ordered_json toJsonReal() const;

 private:
  static constexpr Raw kUnit = 1'000'000;
  Raw raw_ = 0;
};

std::ostream& operator<<(std::ostream& os, const Decimal& d);

// The lenient money reader, the exact counterpart of coerceNum: null gives
// none; a JSON integer is exact; a JSON real is read through fromDouble; a
// text through Decimal::parse(QString) (trimmed, Arabic digits accepted;
// blank or unreadable gives none); true and false give 1 and 0; anything
// else none. Never throws.
std::optional<Decimal> coerceDecimal(const nlohmann::ordered_json& v);

}  // namespace vel
