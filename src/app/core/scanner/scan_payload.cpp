#include "core/scanner/scan_payload.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

namespace vel {
namespace {

constexpr QChar kGroupSeparator(0x1D);

// AI 17 is YYMMDD; a day of 00 means the month's last day.
std::optional<QDate> payloadExpiry(const QString& digits)
{
  if (digits.size() != 6) return std::nullopt;
  bool ok = false;
  const int yy = digits.left(2).toInt(&ok);
  if (!ok) return std::nullopt;
  const int mm = digits.mid(2, 2).toInt(&ok);
  if (!ok || mm < 1 || mm > 12) return std::nullopt;
  const int dd = digits.mid(4, 2).toInt(&ok);
  if (!ok) return std::nullopt;
  const QDate first(2000 + yy, mm, 1);
  if (dd == 0) return QDate(2000 + yy, mm, first.daysInMonth());
  const QDate d(2000 + yy, mm, dd);
  return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

bool payloadAllDigits(const QString& s)
{
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// The fixed lengths of the identifiers read here; the others run to the
// next group separator.
int payloadFixedLength(const QString& ai)
{
  if (ai == QLatin1String("01") || ai == QLatin1String("02")) return 14;
  if (ai == QLatin1String("00")) return 18;
  if (ai == QLatin1String("11") || ai == QLatin1String("13") || ai == QLatin1String("15") ||
      ai == QLatin1String("16") || ai == QLatin1String("17"))
    return 6;
  return 0;
}

bool payloadKnownVariable(const QString& ai)
{
  static const QStringList known{QStringLiteral("10"), QStringLiteral("21"), QStringLiteral("22"),
                                 QStringLiteral("30"), QStringLiteral("37"), QStringLiteral("240"),
                                 QStringLiteral("241"), QStringLiteral("250"), QStringLiteral("251")};
  return known.contains(ai);
}

void payloadTake(ScanPayload& p, const QString& ai, const QString& value)
{
  if (ai == QLatin1String("01") && value.size() == 14 && payloadAllDigits(value)) p.gtin = value;
  else if (ai == QLatin1String("10") && !value.isEmpty()) p.batch = value;
  else if (ai == QLatin1String("17")) p.expiry = payloadExpiry(value);
}

// "(01)…(17)…(10)…": the bracketed human-readable form.
bool payloadBracketed(ScanPayload& p, const QString& text)
{
  static const QRegularExpression element(QStringLiteral("\\((\\d{2,4})\\)([^(]*)"));
  if (!text.startsWith(QLatin1Char('('))) return false;
  auto it = element.globalMatch(text);
  bool any = false;
  while (it.hasNext()) {
    const auto m = it.next();
    payloadTake(p, m.captured(1), m.captured(2).trimmed());
    any = true;
  }
  return any;
}

// An element string: AI 01 first, fixed fields by length, variable ones up
// to a group separator. Stops at an identifier it does not know.
bool payloadElementString(ScanPayload& p, const QString& text, bool flaggedGs1)
{
  if (!flaggedGs1 && !(text.startsWith(QLatin1String("01")) && text.size() >= 16 &&
                       payloadAllDigits(text.mid(2, 14))))
    return false;
  qsizetype i = 0;
  bool any = false;
  while (i < text.size()) {
    if (text[i] == kGroupSeparator) {
      ++i;
      continue;
    }
    QString ai;
    int fixed = 0;
    for (int len = 2; len <= 3 && i + len <= text.size(); ++len) {
      const QString candidate = text.mid(i, len);
      if ((fixed = payloadFixedLength(candidate)) > 0 || payloadKnownVariable(candidate)) {
        ai = candidate;
        break;
      }
    }
    if (ai.isEmpty()) break;
    i += ai.size();
    QString value;
    if (fixed > 0) {
      value = text.mid(i, fixed);
      i += fixed;
    } else {
      qsizetype end = text.indexOf(kGroupSeparator, i);
      if (end < 0) end = text.size();
      value = text.mid(i, end - i);
      i = end;
    }
    payloadTake(p, ai, value);
    any = true;
  }
  return any;
}

// A GS1 Digital Link ("…/01/<gtin>/10/<batch>?17=<date>"), or any other
// link whose last path segment may be a code.
void payloadLink(ScanPayload& p, const QUrl& url, QStringList& linkCodes)
{
  const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
    const QString ai = segments[i];
    if (ai == QLatin1String("01") || ai == QLatin1String("10") || ai == QLatin1String("17"))
      payloadTake(p, ai, QUrl::fromPercentEncoding(segments[i + 1].toUtf8()));
  }
  const QUrlQuery query(url);
  if (query.hasQueryItem(QStringLiteral("17"))) payloadTake(p, QStringLiteral("17"), query.queryItemValue(QStringLiteral("17")));
  if (query.hasQueryItem(QStringLiteral("10"))) payloadTake(p, QStringLiteral("10"), query.queryItemValue(QStringLiteral("10"), QUrl::FullyDecoded));
  if (!p.gtin && !segments.isEmpty()) linkCodes.append(QUrl::fromPercentEncoding(segments.last().toUtf8()));
}

}  // namespace

ScanPayload ScanPayload::parse(const QString& code)
{
  ScanPayload p;
  QString text = code.trimmed();
  // The symbology identifier ("]C1", "]d2", "]Q3", "]e0"): the GS1 ones say
  // the rest is an element string.
  bool flaggedGs1 = false;
  static const QRegularExpression symbology(QStringLiteral("^\\][A-Za-z][0-9A-Za-z]"));
  if (const auto m = symbology.match(text); m.hasMatch()) {
    static const QStringList gs1{QStringLiteral("]C1"), QStringLiteral("]d2"), QStringLiteral("]Q3"),
                                 QStringLiteral("]e0"), QStringLiteral("]J1")};
    flaggedGs1 = gs1.contains(m.captured(0));
    text = text.mid(3);
  }
  while (text.startsWith(kGroupSeparator)) text.remove(0, 1);
  p.raw = text;
  QString plain = text;
  plain.remove(kGroupSeparator);

  QStringList linkCodes;
  const QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  p.isLink = url.isValid() && !scheme.isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                                                    !url.host().isEmpty() || text.contains(QLatin1String("://")));
  if (p.isLink) payloadLink(p, url, linkCodes);
  else if (!payloadBracketed(p, text)) payloadElementString(p, text, flaggedGs1);

  p.candidates.append(plain);
  if (p.gtin) {
    const QString g14 = *p.gtin;
    p.candidates.append(g14);
    if (g14.startsWith(QLatin1Char('0'))) p.candidates.append(g14.mid(1));
    if (g14.startsWith(QLatin1String("00"))) p.candidates.append(g14.mid(2));
  }
  for (const QString& c : linkCodes)
    if (!c.isEmpty() && !p.candidates.contains(c)) p.candidates.append(c);
  if (p.batch) {
    *p.batch = p.batch->trimmed();
    if (p.batch->isEmpty()) p.batch.reset();
  }
  return p;
}

QString ScanPayload::display() const
{
  if (raw.size() <= 28) return raw;
  return raw.left(25) + QChar(0x2026);
}

}  // namespace vel
