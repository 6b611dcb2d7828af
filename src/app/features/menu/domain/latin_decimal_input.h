#pragma once
// The price field of the quick add: a cashier may type Arabic-Indic or
// Persian digits and the Arabic decimal separator (or a comma); the field
// always holds Latin digits and a point. At most 9 whole digits and 2
// decimals are taken; any other edit is refused and the field keeps what it
// had.
#include <QtCore/QString>

namespace vel {

struct LatinDecimalFormatter {
  // A field's text with its caret.
  struct Value {
    QString text;
    int caret = 0;
    bool operator==(const Value&) const = default;
  };

  // Arabic-Indic (U+0660..U+0669) and Persian (U+06F0..U+06F9) digits as
  // Latin digits, "٫" (U+066B) and "," as "."; every other character as it is.
  static QString foldDigits(const QString& text);
  // The value the field takes for an edit from oldValue to newValue: empty,
  // the converted text with the caret at its end, or oldValue when refused.
  static Value formatEditUpdate(const Value& oldValue, const Value& newValue);
  // Whether a converted text is one the field may hold.
  static bool accepts(const QString& latin);
};

}  // namespace vel
