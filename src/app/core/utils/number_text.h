#pragma once
// Strict ASCII number parsing shared by the lenient readers and the typed
// input helpers. Locale-independent (the process locale must not change what
// "1.5" means) and header-only so the readers stay a self-contained unit.
#include <QtCore/QtGlobal>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace vel::numtext {

inline bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

inline int hexValue(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decimal or "0x" hexadecimal integer with an optional sign; none when the
// text is not of that form or does not fit 64 bits.
inline std::optional<qint64> parseInteger(std::string_view s)
{
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return std::nullopt;
  // Accumulate as a negative number so that the 64-bit minimum fits.
  constexpr qint64 kMin = std::numeric_limits<qint64>::min();
  qint64 acc = 0;
  bool overflow = false;
  for (char c : s) {
    const int d = base == 16 ? hexValue(c) : (isAsciiDigit(c) ? c - '0' : -1);
    if (d < 0) return std::nullopt;
    if (overflow) continue;
    if (acc < (kMin + d) / base) {
      overflow = true;
      continue;
    }
    acc = acc * base - d;
  }
  if (overflow) return std::nullopt;
  if (negative) return acc;
  if (acc == kMin) return std::nullopt;
  return -acc;
}

// Decimal number: optional sign, digits with an optional "." fraction (".5"
// and "5." are accepted) and an optional exponent. The result is finite; a
// value too small to represent reads as 0, one too large as none.
inline std::optional<double> parseDecimal(std::string_view s)
{
  std::string_view body = s;
  const bool plus = !body.empty() && body.front() == '+';
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);

  // Validate the syntax and, on the way, estimate the decimal magnitude so
  // that an out-of-range result can be told apart as underflow or overflow.
  size_t i = 0, digits = 0;
  long long magnitude = 0;      // position of the first significant digit
  bool seenSignificant = false;
  long long intDigits = 0;
  while (i < body.size() && isAsciiDigit(body[i])) {
    if (body[i] != '0' && !seenSignificant) seenSignificant = true;
    if (seenSignificant) ++intDigits;
    ++i; ++digits;
  }
  magnitude = intDigits - 1;
  if (i < body.size() && body[i] == '.') {
    ++i;
    long long pos = 0;
    while (i < body.size() && isAsciiDigit(body[i])) {
      ++pos;
      if (body[i] != '0' && !seenSignificant) { seenSignificant = true; magnitude = -pos; }
      ++i; ++digits;
    }
  }
  if (digits == 0) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    bool negExp = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) { negExp = body[i] == '-'; ++i; }
    size_t expDigits = 0;
    long long exp = 0;
    while (i < body.size() && isAsciiDigit(body[i])) {
      if (exp < 100000000) exp = exp * 10 + (body[i] - '0');
      ++i; ++expDigits;
    }
    if (expDigits == 0) return std::nullopt;
    magnitude += negExp ? -exp : exp;
  }
  if (i != body.size()) return std::nullopt;
  if (!seenSignificant) return 0.0;

  // from_chars takes no leading '+'.
  const std::string_view text = plus ? s.substr(1) : s;
  double out = 0.0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    if (magnitude < 0) return 0.0;  // too small to represent
    return std::nullopt;            // too large to be a usable number
  }
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(out)) return std::nullopt;
  return out;
}

}  // namespace vel::numtext
