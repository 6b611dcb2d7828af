#pragma once
// An exact fraction of two 128-bit integers, for money formulas that divide
// (a share of a subtotal, the tax inside an inclusive price) and must be
// rounded only once, at the end. Every step reduces by the common divisor;
// a step that would overflow throws std::overflow_error, and callers then
// fall back to Decimal's six-place arithmetic.
#include <stdexcept>

#include "core/money/decimal.h"

namespace vel {

class ExactFraction {
 public:
  using Raw = Decimal::Raw;

  ExactFraction() = default;
  ExactFraction(const Decimal& d) : num_(d.raw()), den_(kUnit) { reduce(); }  // NOLINT: a Decimal is a fraction
  ExactFraction(int whole) : ExactFraction(Decimal(whole)) {}                  // NOLINT

  friend ExactFraction operator+(const ExactFraction& a, const ExactFraction& b);
  friend ExactFraction operator-(const ExactFraction& a, const ExactFraction& b);
  friend ExactFraction operator*(const ExactFraction& a, const ExactFraction& b);
  // Division by zero throws std::domain_error.
  friend ExactFraction operator/(const ExactFraction& a, const ExactFraction& b);
  friend bool operator<(const ExactFraction& a, const ExactFraction& b);

  bool isNegative() const { return num_ < 0; }
  bool isZero() const { return num_ == 0; }
  // Rounded half away from zero at `places` decimals (0..6).
  Decimal roundHalfAwayFromZero(int places) const;

 private:
  static constexpr Raw kUnit = 1'000'000;
  static ExactFraction make(Raw num, Raw den);
  void reduce();

  Raw num_ = 0;
  Raw den_ = 1;  // always above 0
};

}  // namespace vel
