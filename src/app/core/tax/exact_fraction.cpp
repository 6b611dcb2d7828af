/*
 * Does exact fraction arithmetic on wide integers and turns the result into a Decimal only when
 * asked to round. The operators build their result through make(), whose reduce() keeps the
 * denominator positive and the fraction in lowest terms; sign tests and rounding rely on that.
 * Products and sums go through mul() and add(), which throw instead of wrapping around.
 */
#include "core/tax/exact_fraction.h"

namespace vel {

namespace {

using ExactFractionRaw = ExactFraction::Raw;

ExactFractionRaw absOf(ExactFractionRaw v) { return v < 0 ? -v : v; }

ExactFractionRaw gcdOf(ExactFractionRaw a, ExactFractionRaw b)
{
  a = absOf(a);
  b = absOf(b);
  while (b != 0) {
    const ExactFractionRaw t = a % b;
    a = b;
    b = t;
  }
  return a;
}

ExactFractionRaw mul(ExactFractionRaw a, ExactFractionRaw b)
{
  ExactFractionRaw out;
  if (__builtin_mul_overflow(a, b, &out)) throw std::overflow_error("fraction overflow");
  return out;
}

ExactFractionRaw add(ExactFractionRaw a, ExactFractionRaw b)
{
  ExactFractionRaw out;
  if (__builtin_add_overflow(a, b, &out)) throw std::overflow_error("fraction overflow");
  return out;
}

}  // namespace

void ExactFraction::reduce()
{
  // The sign lives in the numerator alone, since isNegative() looks only there.
  if (den_ < 0) {
    num_ = -num_;
    den_ = -den_;
  }
  const ExactFractionRaw g = gcdOf(num_, den_);
  if (g > 1) {
    num_ /= g;
    den_ /= g;
  }
  if (num_ == 0) den_ = 1;
}

ExactFraction ExactFraction::make(ExactFractionRaw num, ExactFractionRaw den)
{
  if (den == 0) throw std::domain_error("fraction division by zero");
  ExactFraction f;
  f.num_ = num;
  f.den_ = den;
  f.reduce();
  return f;
}

ExactFraction operator+(const ExactFraction& a, const ExactFraction& b)
{
  // Uses the least common denominator to keep the products small: for 1/6 + 1/4, g is 2 and bd is
  // 2, giving (1*2 + 1*3) / (6*2) = 5/12.
  const ExactFractionRaw g = gcdOf(a.den_, b.den_);
  const ExactFractionRaw bd = b.den_ / g;
  return ExactFraction::make(add(mul(a.num_, bd), mul(b.num_, a.den_ / g)), mul(a.den_, bd));
}

ExactFraction operator-(const ExactFraction& a, const ExactFraction& b)
{
  ExactFraction nb = b;
  nb.num_ = -nb.num_;
  return a + nb;
}

ExactFraction operator*(const ExactFraction& a, const ExactFraction& b)
{
  // Cross-reduce first so the products stay small.
  const ExactFractionRaw g1 = gcdOf(a.num_, b.den_);
  // For 2/3 * 3/4, g1 is 2 and g2 is 3, so only 1*1 and 1*2 are multiplied, giving 1/2.
  const ExactFractionRaw g2 = gcdOf(b.num_, a.den_);
  const ExactFractionRaw an = g1 > 1 ? a.num_ / g1 : a.num_;
  const ExactFractionRaw bd = g1 > 1 ? b.den_ / g1 : b.den_;
  const ExactFractionRaw bn = g2 > 1 ? b.num_ / g2 : b.num_;
  const ExactFractionRaw ad = g2 > 1 ? a.den_ / g2 : a.den_;
  return ExactFraction::make(mul(an, bn), mul(ad, bd));
}

ExactFraction operator/(const ExactFraction& a, const ExactFraction& b)
{
  if (b.num_ == 0) throw std::domain_error("fraction division by zero");
  ExactFraction inv;
  inv.num_ = b.den_;
  inv.den_ = b.num_;
  // Swapping the parts can put a minus sign below the line: dividing by -2/3 gives 3/-2, which
  // becomes -3/2 here.
  inv.reduce();
  return a * inv;
}

bool operator<(const ExactFraction& a, const ExactFraction& b) { return (a - b).isNegative(); }

Decimal ExactFraction::roundHalfAwayFromZero(int places) const
{
  if (places < 0) places = 0;
  if (places > Decimal::kPlaces) places = Decimal::kPlaces;
  ExactFractionRaw scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  const ExactFractionRaw n = mul(num_, scale);
  ExactFractionRaw q = n / den_;
  const ExactFractionRaw r = absOf(n % den_);
  // Comparing r with den_ - r finds the half without doubling r, which could overflow. For -5/2 at
  // 0 places, q is -2 and r is 1; 1 >= 1 moves q away from zero to -3.
  if (r != 0 && r >= den_ - r) q += n < 0 ? -1 : 1;
  // Brings q back to millionths: at 2 places, 1235 times 10000 is the raw value of 12.35.
  return Decimal::fromRaw(mul(q, kUnit / scale));
}

}  // namespace vel
