// The e-invoice QR text: exact bytes for a known receipt, and values too long
// for the one-byte length.
#include "features/printing/models/zatca_qr.h"

#include <QtCore/QStringDecoder>
#include <QtCore/QTimeZone>
#include <gtest/gtest.h>

namespace vel {

namespace {

// (tag, value bytes) of each record.
std::vector<std::pair<int, QByteArray>> zatcaRecords(const QString& base64)
{
  const QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
  std::vector<std::pair<int, QByteArray>> out;
  for (qsizetype i = 0; i + 1 < bytes.size();) {
    const int tag = quint8(bytes[i]);
    // Through quint8, because a plain char may be signed and a length of 254 would turn negative
    // and move the index backwards.
    const int length = quint8(bytes[i + 1]);
    out.emplace_back(tag, bytes.mid(i + 2, length));
    i += 2 + length;
  }
  return out;
}

TEST(ZatcaQr, KnownReceiptGivesTheExactCode)
{
  const QString seller = QString::fromUtf8("مقهى الواحة");
  // Ten Arabic letters of two bytes and one space make 21 bytes. This catches a source file read
  // in the wrong encoding before the long comparison below fails less clearly.
  ASSERT_EQ(seller.toUtf8().size(), 21);
  // 23:30 at three hours east of UTC is 20:30Z, and that is the time the expected code contains.
  const QDateTime at(QDate(2026, 3, 1), QTime(23, 30), QTimeZone(3 * 3600));
  EXPECT_EQ(ZatcaQr::build(*Decimal::parse("57.5"), seller, at, "310000000000003", *Decimal::parse("7.5")),
            "ARXZhdmC2YfZiSDYp9mE2YjYp9it2KkCDzMxMDAwMDAwMDAwMDAwMwMUMjAyNi0wMy0wMVQyMDozMDowMFoEBTU3LjUwBQQ3LjUw");
}

TEST(ZatcaQr, AmountsAndTime)
{
  // The year 999 must be padded to four digits, and a whole amount still gets two decimals.
  // Records 2, 3 and 4 hold the time, the total and the tax.
  const auto records = zatcaRecords(ZatcaQr::build(Decimal(115), "S", QDateTime(QDate(999, 1, 2), QTime(3, 4, 5), Qt::UTC),
                                                   "1", *Decimal::parse("0.005")));
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[2].second, "0999-01-02T03:04:05Z");
  EXPECT_EQ(records[3].second, "115.00");
  EXPECT_EQ(records[4].second, "0.01");  // half away from zero
  // The negative half also moves away from zero: -2.345 gives -2.35, where rounding upwards would
  // give -2.34.
  EXPECT_EQ(zatcaRecords(ZatcaQr::build(*Decimal::parse("-2.345"), "S", QDateTime::currentDateTimeUtc(), "1",
                                        Decimal()))[3].second,
            "-2.35");
}

TEST(ZatcaQr, LongValuesAreCutAtACharacterBoundary)
{
  // 150 two-byte letters: 300 bytes, cut to 254 so no letter is split.
  const QString seller(150, QChar(0x0645));
  const auto arabic = zatcaRecords(ZatcaQr::build(Decimal(1), seller, QDateTime::currentDateTimeUtc(), "1", Decimal()));
  ASSERT_EQ(arabic.size(), 5u);
  EXPECT_EQ(arabic[0].first, 1);
  EXPECT_EQ(arabic[0].second.size(), 254);
  // Stateless, so a letter cut in half at the end counts as an error instead of being held back
  // for a next call.
  QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = strict(arabic[0].second);
  EXPECT_FALSE(strict.hasError());
  // 254 bytes at two bytes a letter are 127 letters.
  EXPECT_EQ(decoded, QString(127, QChar(0x0645)));
  EXPECT_EQ(arabic[1].second, "1");  // the records after it are intact

  // A one-byte letter then four-byte ones: 1 + 4 * 75 = 301 bytes, cut to 253.
  QString mixed = "a";
  for (int i = 0; i < 75; ++i) mixed += QString::fromUcs4(U"\U0001F600", 1);
  const QByteArray cut = ZatcaQr::record(1, mixed);
  // 1 + 4 * 63 = 253 fits, and one more letter would need 257. The record is 255 bytes long
  // because the tag and the length come first.
  EXPECT_EQ(quint8(cut[1]), 253);
  EXPECT_EQ(cut.size(), 255);
  // 255 is the largest length one byte can hold: a value of exactly that size stays whole, and one
  // of 256 loses its last letter.
  EXPECT_EQ(quint8(ZatcaQr::record(2, QString(255, u'x'))[1]), 255);
  EXPECT_EQ(quint8(ZatcaQr::record(2, QString(256, u'x'))[1]), 255);
}

TEST(ZatcaQr, Eligibility)
{
  // The country is compared without regard to case or outer spaces. A tax number that is missing,
  // blank or just "0" counts as none.
  EXPECT_TRUE(ZatcaQr::isEligible(QString("sa "), QString("310000000000003")));
  EXPECT_FALSE(ZatcaQr::isEligible(QString("SA"), QString("0")));
  EXPECT_FALSE(ZatcaQr::isEligible(QString("SA"), QString("  ")));
  EXPECT_FALSE(ZatcaQr::isEligible(QString("SA"), std::nullopt));
  EXPECT_FALSE(ZatcaQr::isEligible(QString("EG"), QString("310000000000003")));
  EXPECT_FALSE(ZatcaQr::isEligible(std::nullopt, QString("310000000000003")));
}

}  // namespace

}  // namespace vel
