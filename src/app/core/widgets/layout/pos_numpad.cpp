/*
 * Works out the text a keypad field holds after one key, and turns hardware keys into the same key
 * names. No state is kept: the caller passes the current text and stores the result, and a key the
 * rules refuse gives the text back unchanged. The caller must deal with "submit" and "" from
 * keyForEvent itself, because apply would treat them as digits.
 */
#include "core/widgets/layout/pos_numpad.h"

namespace vel {

QString PosNumpad::apply(const QString& text, const QString& key, bool decimal, std::optional<int> maxDigits,
                         bool ip) {
  if (key == QLatin1String("del")) return text.isEmpty() ? text : text.left(text.size() - 1);
  if (key == QLatin1String("clear")) return QString();
  if (ip) {
    const QStringList groups = text.split(QLatin1Char('.'));
    if (key == QLatin1String(".")) {
      if (text.isEmpty() || text.endsWith(QLatin1Char('.')) || groups.size() >= 4) return text;
      return text + key;
    }
    // A full group takes no more digits until "." opens the next: "192" and "1" stay "192".
    // Splitting an empty text still gives one empty group, so last() has something to read.
    return groups.last().size() < 3 ? text + key : text;
  }
  if (key != QLatin1String(".")) {
    // The point does not count towards the cap: with a cap of 4, "12.3" still takes a digit and
    // "12.34" does not.
    if (maxDigits && QString(text).remove(QLatin1Char('.')).size() >= *maxDigits) return text;
    // A lone zero is replaced, so "0" and "5" give "5", while "0." keeps its zero.
    if (text == QLatin1String("0")) return key;
    return text + key;
  }
  if (!decimal || text.contains(QLatin1Char('.'))) return text;
  return text.isEmpty() ? QStringLiteral("0.") : text + key;
}

QString QmlPosNumpad::keyForEvent(int key, const QString& text) const {
  if (key == Qt::Key_Backspace) return QStringLiteral("del");
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return QStringLiteral("submit");
  // isDigit() also accepts digits of other scripts, such as Arabic-Indic ones; the limit of 128
  // lets through ASCII digits only.
  if (text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('.')) && text[0].unicode() < 128) return text;
  return QString();
}

}  // namespace vel
