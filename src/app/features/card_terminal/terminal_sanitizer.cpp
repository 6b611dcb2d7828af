/*
 * Walks a terminal's JSON answer and builds a cleaned copy, leaving the input untouched. A member
 * is first judged by its name and dropped with its whole value; what remains is cleaned by type,
 * with sanitize and cleanTerminalValue calling each other down through nested objects and lists
 * until the texts reach maskPanLike.
 */
#include "features/card_terminal/terminal_sanitizer.h"

#include <QtCore/QRegularExpression>

namespace vel {

namespace {

const QRegularExpression& forbiddenTerminalKey()
{
  // The groups at both ends make the word stand alone: "card_pan" and "PAN" match, "company" does
  // not, though it contains "pan".
  static const QRegularExpression re(
      QStringLiteral("(^|_|-)(pan|card_?number|cardno|track|track[12]|cvv|cvc|cvv2|pin|pin_?block|exp|expiry|"
                     "expiration|exp_?date|emv|icc|tlv)($|_|-)"),
      QRegularExpression::CaseInsensitiveOption);
  return re;
}

// A separator is taken only between two digits, so the blank or dash after
// a masked number stays where it was: "4242 4242 4242 4242 ok" keeps its
// blank, and a reference number followed by a blank still reads as bare.
const QRegularExpression& panLikeRun()
{
  // One digit plus 11 to 18 more gives the 12 to 19. The word boundaries keep a longer bare run
  // from matching in part.
  static const QRegularExpression re(QStringLiteral("\\b\\d(?:[ -]?\\d){11,18}\\b"));
  return re;
}

nlohmann::ordered_json cleanTerminalValue(const nlohmann::ordered_json& value)
{
  if (value.is_object()) return TerminalSanitizer::sanitize(value);
  if (value.is_array()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& element : value) out.push_back(cleanTerminalValue(element));
    return out;
  }
  if (value.is_string())
    return TerminalSanitizer::maskPanLike(QString::fromStdString(value.get<std::string>())).toStdString();
  return value;
}

}  // namespace

nlohmann::ordered_json TerminalSanitizer::sanitize(const nlohmann::ordered_json& map)
{
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  if (!map.is_object()) return out;
  for (auto it = map.begin(); it != map.end(); ++it) {
    if (forbiddenTerminalKey().match(QString::fromStdString(it.key())).hasMatch()) continue;
    out[it.key()] = cleanTerminalValue(it.value());
  }
  return out;
}

QString TerminalSanitizer::maskPanLike(const QString& text)
{
  QString out;
  qsizetype at = 0;
  for (auto it = panLikeRun().globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString run = m.captured(0);
    QString digits;
    // Separators are left out here so that the size and the last four below count digits only.
    for (const QChar c : run)
      if (c >= u'0' && c <= u'9') digits.append(c);
    out += text.mid(at, m.capturedStart(0) - at);
    const bool bare = !run.contains(u' ') && !run.contains(u'-');
    // "123456789012" stays as it is, while "1234 5678 9012" has twelve digits but blanks, so it
    // becomes "****9012".
    out += digits.size() == 12 && bare ? run : QStringLiteral("****") + digits.right(4);
    at = m.capturedEnd(0);
  }
  out += text.mid(at);
  return out;
}

// Digits are gathered from anywhere in the text, so "**12-34" gives "1234" and "123" gives none.
std::optional<QString> TerminalSanitizer::last4(const std::optional<QString>& text)
{
  if (!text) return std::nullopt;
  QString digits;
  for (const QChar c : *text)
    if (c >= u'0' && c <= u'9') digits.append(c);
  if (digits.size() < 4) return std::nullopt;
  return digits.right(4);
}

}  // namespace vel
