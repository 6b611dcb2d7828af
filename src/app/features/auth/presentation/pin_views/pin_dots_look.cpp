/*
 * Stateless functions that turn box index, fill and shake progress into the PIN row's geometry and
 * colours; shaking outranks filled.
 */
#include "features/auth/presentation/pin_views/pin_dots_look.h"

#include <cmath>
#include <numbers>

namespace vel {

double PinDotsLook::shakeOffset(double t)
{
  // Written as a negation so that NaN also gives 0. At t = 0.125 the offset is 8 × 1 × 0.875 = 7.
  if (!(t > 0 && t < 1)) return 0;
  return kShakeAmplitude * std::sin(4 * std::numbers::pi * t) * (1 - t);
}

// Boxes repeat every 76: box 0 starts at 6, box 1 at 82.
double PinDotsLook::boxX(int index) { return index * (kBoxWidth + 2 * kBoxSpace) + kBoxSpace; }

double PinDotsLook::rowWidth(int count) { return count > 0 ? count * (kBoxWidth + 2 * kBoxSpace) : 0; }

double PinDotsLook::borderWidth(bool filled, bool shaking) { return filled || shaking ? 2.0 : 1.5; }

QColor PinDotsLook::borderColor(bool filled, bool shaking, const QColor& primary)
{
  if (shaking) return QColor::fromRgba(kShakeColor);
  return filled ? primary : QColor::fromRgba(kEmptyBorder);
}

QColor PinDotsLook::dotColor(bool shaking, const QColor& primary)
{
  return shaking ? QColor::fromRgba(kShakeColor) : primary;
}

}  // namespace vel
