/*
 * Encodes five invoice values as tag, length and value bytes and returns them as Base64 text:
 * build() formats the values and record() packs each one.
 */
#include "features/printing/models/zatca_qr.h"

namespace vel {

bool ZatcaQr::isEligible(const std::optional<QString>& countryCode, const std::optional<QString>& vatNumber) {
  // A missing country fails before it is dereferenced; " sa " passes.
  if (!countryCode || countryCode->trimmed().toUpper() != u"SA") return false;
  if (!vatNumber) return false;
  const QString vat = vatNumber->trimmed();
  return !vat.isEmpty() && vat != u"0";
}

QString ZatcaQr::utcTimeText(const QDateTime& time) {
  // Converted before it is split, since the date can change too: 00:30 on 2 March at UTC+3 is
  // 21:30 on 1 March.
  const QDateTime utc = time.toUTC();
  const QDate d = utc.date();
  const QTime t = utc.time();
  const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  return QStringLiteral("%1-%2-%3T%4:%5:%6Z")
      .arg(QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')), two(d.month()), two(d.day()), two(t.hour()),
           two(t.minute()), two(t.second()));
}

QByteArray ZatcaQr::record(quint8 tag, const QString& value) {
  // The limit counts bytes, not characters: 130 two-byte Arabic letters make 260 bytes, the cut at
  // 255 falls inside a letter, and 254 bytes (127 letters) remain.
  QByteArray bytes = value.toUtf8();
  if (bytes.size() > kMaxValueBytes) {
    qsizetype end = kMaxValueBytes;
    // Back off continuation bytes (10xxxxxx) so no character is split.
    while (end > 0 && (quint8(bytes.at(end)) & 0xC0) == 0x80) --end;
    bytes.truncate(end);
  }
  QByteArray out;
  out.reserve(bytes.size() + 2);
  out.append(char(tag));
  out.append(char(quint8(bytes.size())));
  out.append(bytes);
  return out;
}

QString ZatcaQr::build(const Decimal& total, const QString& sellerName, const QDateTime& time,
                       const QString& vatNumber, const Decimal& vatAmount) {
  QByteArray tlv;
  tlv += record(1, sellerName);
  tlv += record(2, vatNumber);
  tlv += record(3, utcTimeText(time));
  tlv += record(4, total.toFixed(2));
  tlv += record(5, vatAmount.toFixed(2));
  return QString::fromLatin1(tlv.toBase64());
}

}  // namespace vel
