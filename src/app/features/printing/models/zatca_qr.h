#pragma once
// The QR code of a Saudi simplified tax invoice: seller, VAT number, time,
// total and VAT as the tax authority's tag-length-value records, in Base64.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

#include "core/money/decimal.h"

namespace vel {

class ZatcaQr {
 public:
  static constexpr int kMaxValueBytes = 255;

  // A Saudi store ("SA" once trimmed and upper-cased) with a VAT number that
  // is neither blank nor "0".
  static bool isEligible(const std::optional<QString>& countryCode, const std::optional<QString>& vatNumber);

  // The time in any zone is written in UTC; the amounts with two decimals,
  // rounded half away from zero. The seller name and VAT number come
  // already chosen and trimmed.
  static QString build(const Decimal& total, const QString& sellerName, const QDateTime& time,
                       const QString& vatNumber, const Decimal& vatAmount);

  // "2026-03-01T20:30:00Z".
  static QString utcTimeText(const QDateTime& time);
  // One record: tag byte, length byte, UTF-8 bytes. A value longer than the
  // one length byte can say is cut at a character boundary to at most 255
  // bytes, so the length never wraps and the text stays valid UTF-8.
  static QByteArray record(quint8 tag, const QString& value);
};

}  // namespace vel
