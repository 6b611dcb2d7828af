#pragma once
// Typed numbers on an Arabic or Persian keyboard arrive with their own digits
// and separators; these turn them into something the parsers understand.
#include <QtCore/QString>

#include <optional>

namespace vel {

// Arabic-Indic (U+0660..U+0669) and Extended Arabic-Indic / Persian
// (U+06F0..U+06F9) digits to "0".."9", the Arabic decimal separator (U+066B)
// to "." and the Arabic thousands separator (U+066C) to ","; everything else
// unchanged.
QString latinDigits(const QString& text);
// Only the digits of a typed PIN, as ASCII (the Arabic-Indic forms too).
QString normalizePinDigits(const QString& text);

class NumericInput {
 public:
  // Trimmed, ASCII digits, "٫" and "," as ".", "٬" and blanks removed. A
  // comma is always a decimal separator here.
  static QString normalize(const QString& text);
  // normalize, then a decimal number; none when empty or unreadable.
  static std::optional<double> parseDouble(const QString& text);
};

}  // namespace vel
