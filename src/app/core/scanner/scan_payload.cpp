#include "core/scanner/scan_payload.h"

#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringView>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

namespace vel {
namespace {

constexpr QChar kPayloadGs(0x1D);

using PayloadAis = QMap<QString, QString>;

bool payloadDigits(QStringView s)
{
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

int payloadTwoDigits(QStringView s) { return (s[0].unicode() - '0') * 10 + (s[1].unicode() - '0'); }

// The length of an application identifier, by its first two digits; 0 for
// a start no identifier has.
int payloadAiLength(int firstTwo)
{
  if (firstTwo <= 22 || firstTwo == 30 || firstTwo == 37 || firstTwo >= 90) return 2;
  switch (firstTwo) {
    case 23: case 24: case 25: case 40: case 41: case 42: case 71:
      return 3;
    case 31: case 32: case 33: case 34: case 35: case 36: case 39: case 43: case 70: case 72: case 80: case 81:
    case 82:
      return 4;
    default:
      return 0;
  }
}

// Identifier and value together, for the identifiers of a predefined
// length; 0 for those that run to the next group separator.
int payloadFixedTotal(int firstTwo)
{
  if (firstTwo == 0) return 20;
  if (firstTwo >= 1 && firstTwo <= 3) return 16;
  if (firstTwo == 4) return 18;
  if (firstTwo >= 11 && firstTwo <= 19) return 8;
  if (firstTwo == 20) return 4;
  if (firstTwo >= 31 && firstTwo <= 36) return 10;
  if (firstTwo == 41) return 16;
  return 0;
}

// YYMMDD, always this century. Day 00 is the month's last day; a day past
// the month's end rolls on into the next, as calendar arithmetic does.
std::optional<QDate> payloadDate(QStringView s)
{
  if (s.size() != 6 || !payloadDigits(s)) return std::nullopt;
  const int year = 2000 + payloadTwoDigits(s.mid(0, 2));
  const int month = payloadTwoDigits(s.mid(2, 2));
  const int day = payloadTwoDigits(s.mid(4, 2));
  if (month < 1 || month > 12) return std::nullopt;
  const QDate first(year, month, 1);
  if (day == 0) return QDate(year, month, first.daysInMonth());
  return first.addDays(day - 1);
}

std::optional<PayloadAis> payloadRaw(QStringView text, bool repair);

// A lot or serial number with an expiry after it and no separator between:
// the first place inside the value where "17" starts a good date and the
// rest reads as element data holding 17. -1 when there is none.
qsizetype payloadRepairPoint(QStringView value, PayloadAis* rest)
{
  for (qsizetype i = 1; i + 8 <= value.size(); ++i) {
    if (value[i] != QLatin1Char('1') || value[i + 1] != QLatin1Char('7')) continue;
    const QStringView date = value.mid(i + 2, 6);
    if (!payloadDate(date) || !payloadDigits(date.mid(4, 2)) || payloadTwoDigits(date.mid(4, 2)) > 31) continue;
    const auto read = payloadRaw(value.mid(i), false);
    if (read && read->contains(QStringLiteral("17"))) {
      *rest = *read;
      return i;
    }
  }
  return -1;
}

std::optional<PayloadAis> payloadRaw(QStringView text, bool repair)
{
  PayloadAis ais;
  qsizetype p = 0;
  while (p < text.size()) {
    if (text[p] == kPayloadGs) {
      ++p;
      continue;
    }
    if (text.size() - p < 2 || !payloadDigits(text.mid(p, 2))) return std::nullopt;
    const int firstTwo = payloadTwoDigits(text.mid(p, 2));
    const int aiLength = payloadAiLength(firstTwo);
    if (aiLength == 0 || text.size() - p < aiLength || !payloadDigits(text.mid(p, aiLength))) return std::nullopt;
    const QString ai = text.mid(p, aiLength).toString();
    if (const int total = payloadFixedTotal(firstTwo); total > 0) {
      if (text.size() - p < total) return std::nullopt;
      const QStringView value = text.mid(p + aiLength, total - aiLength);
      if (!payloadDigits(value)) return std::nullopt;
      ais.insert(ai, value.toString());
      p += total;
      continue;
    }
    const qsizetype start = p + aiLength;
    const qsizetype gs = text.indexOf(kPayloadGs, start);
    const qsizetype end = gs < 0 ? text.size() : gs;
    QStringView value = text.mid(start, end - start);
    if (gs < 0 && repair && !ais.contains(QStringLiteral("17"))) {
      PayloadAis rest;
      if (const qsizetype split = payloadRepairPoint(value, &rest); split > 0) {
        ais.insert(ai, value.left(split).toString());
        for (auto it = rest.cbegin(); it != rest.cend(); ++it) ais.insert(it.key(), it.value());
        return ais;
      }
    }
    if (value.isEmpty()) return std::nullopt;
    ais.insert(ai, value.toString());
    p = end;
  }
  if (ais.isEmpty()) return std::nullopt;
  return ais;
}

// The printed form: "(01)09506000134352(17)250100(10)L1".
std::optional<PayloadAis> payloadBracketed(const QString& text)
{
  static const QRegularExpression element(QStringLiteral("\\((\\d{2,4})\\)([^(]*)"));
  PayloadAis ais;
  auto it = element.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    const QString ai = m.captured(1);
    if (payloadAiLength(payloadTwoDigits(ai)) != ai.size()) continue;
    QString value = m.captured(2);
    value.remove(kPayloadGs);
    ais.insert(ai, value.trimmed());
  }
  if (ais.isEmpty()) return std::nullopt;
  return ais;
}

std::optional<PayloadAis> payloadElementString(const QString& text, bool gs1Mark)
{
  if (text.startsWith(QLatin1Char('('))) return payloadBracketed(text);
  if (text.size() < 2 || !payloadDigits(QStringView(text).left(2))) return std::nullopt;
  const auto ais = payloadRaw(text, true);
  if (!ais) {
    if (text.size() > 16 && text.startsWith(QLatin1String("01")) && payloadDigits(QStringView(text).mid(2, 14)))
      return PayloadAis{{QStringLiteral("01"), text.mid(2, 14)}};
    return std::nullopt;
  }
  // A plain number may happen to read as identifiers: it is GS1 only when
  // the scanner said so, a separator is in it, or it holds a trade item's
  // identifier beside something else.
  const bool item = ais->contains(QStringLiteral("00")) || ais->contains(QStringLiteral("01")) ||
                    ais->contains(QStringLiteral("02"));
  if (gs1Mark || text.contains(kPayloadGs) || (ais->size() >= 2 && item)) return ais;
  return std::nullopt;
}

void payloadAppend(QStringList& candidates, const QString& code)
{
  const QString c = code.trimmed();
  if (!c.isEmpty() && !candidates.contains(c)) candidates.append(c);
}

// The GTIN, then the shorter forms its leading zeros stand for (EAN-13,
// UPC-A, EAN-8).
void payloadGtinCandidates(QStringList& candidates, QString gtin)
{
  payloadAppend(candidates, gtin);
  while (gtin.size() > 8 && gtin.startsWith(QLatin1Char('0'))) {
    gtin.remove(0, 1);
    if (gtin.size() == 13 || gtin.size() == 12 || gtin.size() == 8) payloadAppend(candidates, gtin);
  }
}

std::optional<QString> payloadNonEmpty(const QString& s)
{
  if (s.isEmpty()) return std::nullopt;
  return s;
}

// A GS1 web link ("…/01/<gtin>/10/<lot>?17=<date>") or a shop's product
// link whose query or last path segment holds the code.
void payloadReadUrl(ScanPayload& p, const QUrl& url)
{
  p.fromUrl = true;
  const QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  std::optional<QString> lot;
  for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
    const QString key = segments[i].toLower();
    const QString value = QUrl::fromPercentEncoding(segments[i + 1].toUtf8());
    if (!p.gtin && (key == QLatin1String("01") || key == QLatin1String("gtin")) && value.size() >= 8 &&
        value.size() <= 14 && payloadDigits(value))
      p.gtin = value;
    if (!lot && (key == QLatin1String("10") || key == QLatin1String("lot"))) lot = value;
  }
  const QUrlQuery query(url);
  const auto param = [&query](const char* name) -> std::optional<QString> {
    const QString key = QString::fromLatin1(name);
    if (!query.hasQueryItem(key)) return std::nullopt;
    return query.queryItemValue(key, QUrl::FullyDecoded);
  };
  if (const auto date = param("17") ? param("17") : param("exp")) p.expiry = payloadDate(*date);
  if (!lot) lot = param("10") ? param("10") : param("lot");
  if (lot) p.lot = payloadNonEmpty(*lot);
  if (p.gtin) payloadGtinCandidates(p.candidates, *p.gtin);
  for (const char* name : {"barcode", "sku", "code", "gtin", "ean", "upc", "product_code"})
    if (const auto value = param(name)) payloadAppend(p.candidates, *value);
  if (!segments.isEmpty() && !p.gtin) {
    const QString last = QUrl::fromPercentEncoding(segments.last().toUtf8());
    static const QRegularExpression digit(QStringLiteral("\\d"));
    if (last.size() >= 4 && last.contains(digit)) payloadAppend(p.candidates, last);
  }
}

}  // namespace

ScanPayload ScanPayload::parse(const QString& input)
{
  ScanPayload p;
  QString text = input.trimmed();
  // "]" + letter + digit: the scanner's symbology identifier, which names
  // the GS1 symbologies among others.
  bool gs1Mark = false;
  if (text.size() >= 4 && text[0] == QLatin1Char(']') && text[1].unicode() < 128 && text[1].isLetter() &&
      text[2] >= QLatin1Char('0') && text[2] <= QLatin1Char('9')) {
    static const QStringList gs1{QStringLiteral("]C1"), QStringLiteral("]d2"), QStringLiteral("]Q3"),
                                 QStringLiteral("]e0"), QStringLiteral("]J1")};
    gs1Mark = gs1.contains(text.left(3));
    text.remove(0, 3);
  }
  while (text.startsWith(kPayloadGs)) text.remove(0, 1);
  p.text = text;
  QString whole = text;
  whole.remove(kPayloadGs);
  payloadAppend(p.candidates, whole);

  if (text.contains(QLatin1String("://"))) {
    const QUrl url(text);
    if (url.isValid() && !url.scheme().isEmpty()) {
      payloadReadUrl(p, url);
      return p;
    }
  }
  if (const auto ais = payloadElementString(text, gs1Mark)) {
    if (const auto it = ais->constFind(QStringLiteral("01")); it != ais->cend()) p.gtin = it.value();
    if (const auto it = ais->constFind(QStringLiteral("10")); it != ais->cend()) p.lot = payloadNonEmpty(it.value());
    if (const auto it = ais->constFind(QStringLiteral("17")); it != ais->cend()) p.expiry = payloadDate(it.value());
    if (p.gtin) payloadGtinCandidates(p.candidates, *p.gtin);
  }
  return p;
}

QString ScanPayload::display() const
{
  if (text.size() <= 28) return text;
  return text.left(25) + QChar(0x2026);
}

}  // namespace vel
