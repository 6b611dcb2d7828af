#pragma once
// Reading what a road's screen shows.
#include <QtCore/QRegularExpression>
#include <QtCore/QString>

#include <optional>

#include "core/money/decimal.h"

namespace vtest {

// The amount a money text shows ("56.93 SAR", "56.93 ر.س"), in Western or
// Arabic-Indic digits.
inline std::optional<vel::Decimal> amountShown(const QString& text)
{
  static const QRegularExpression number(QStringLiteral("[0-9\u0660-\u0669]+([.\u066B][0-9\u0660-\u0669]+)?"));
  const QRegularExpressionMatch m = number.match(text);
  if (!m.hasMatch()) return std::nullopt;
  QString digits;
  for (const QChar c : m.captured(0)) digits += c.isDigit() ? QChar(u'0' + c.digitValue()) : QChar(u'.');
  return vel::Decimal::parse(digits);
}

}  // namespace vtest
