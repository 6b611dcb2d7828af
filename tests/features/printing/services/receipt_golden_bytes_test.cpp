// The bytes that reach the printer for fixed receipts (Arabic and English,
// 58 and 80 mm, one with the e-invoice QR), compared with the kept files in
// reference/. A mismatch leaves the received bytes, both pictures and their
// difference in the build's shots/diff/. The files are renewed only on
// purpose: VELMORA_GOLDEN_DIR=<this folder's reference/> writes them anew.
#include <QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

#include "core/i18n/app_i18n.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "escpos_parser.h"
#include "features/printing/models/zatca_qr.h"
#include "features/printing/services/printed_incoming_orders.h"
#include "features/printing/receipts/receipt_print_service.h"
#include "features/printing/services/receipt_settings_store.h"
#include "features/printing/receipts/receipt_composer.h"
#include "receipt_printing_fixture.h"
#include "test_support.h"

namespace vel {
namespace {

// Answers fetch() at once with a default payload, so the settings store can be built for the test
// without a back end.
class GoldenRemote final : public PrinterSettingsRemoteDataSource {
 public:
  using PrinterSettingsRemoteDataSource::PrinterSettingsRemoteDataSource;
  QCoro::Task<PrinterSettingsPayload> fetch() override { co_return PrinterSettingsPayload{}; }
};

class GoldenPorts final : public ReceiptPrintPorts {
 public:
  bool kitchenDisplayPresent() override { return false; }
  void playInvoicePrinted() override {}
  QString currencyCode() override { return QStringLiteral("SAR"); }
  int currencyDecimals() override { return 2; }
};

// Gives the composer neither session, branch, logo, receipt link nor card lines, so what it lays
// out comes from the ReceiptData and settings passed in, plus the two fixed values below.
class GoldenSources final : public ReceiptComposerSources {
 public:
  std::optional<LoginModel> session() override { return std::nullopt; }
  std::optional<QString> preferredBranchId() override { return std::nullopt; }
  QCoro::Task<std::optional<QByteArray>> loadLogo() override { co_return std::nullopt; }
  QCoro::Task<std::optional<QString>> receiptLink(QString) override { co_return std::nullopt; }
  std::vector<ReceiptCardLine> cardLines(const QString&, bool, const std::vector<vel::CardPayment>&) override
  {
    return {};
  }
  QString publicSiteAddress() override { return QStringLiteral("https://velmora.example"); }
  // The same instant as the dateTime in goldenReceipt(). Reading the real clock here could change
  // the bytes from one run to the next.
  QDateTime now() override { return QDateTime(QDate(2026, 3, 1), QTime(20, 30), Qt::UTC); }
};

// Dereferences the parse result unchecked, so pass literals that are valid decimals.
Decimal goldenDec(const char* t) { return *Decimal::parse(t); }

// Builds the same receipt for the same two flags. Changing a text or amount here changes the
// printed bytes, and the kept files then have to be renewed.
ReceiptData goldenReceipt(bool arabic, bool eInvoice)
{
  ReceiptData d;
  d.storeName = arabic ? QStringLiteral("مقهى فيلمورا") : QStringLiteral("Velmora Cafe");
  d.branchName = arabic ? QStringLiteral("فرع العليا") : QStringLiteral("Olaya branch");
  d.address = QStringLiteral("King Fahd Rd, Riyadh 12211");
  d.phone = QStringLiteral("+966 11 000 0000");
  d.vatNumber = QStringLiteral("300000000000003");
  d.orderNo = QStringLiteral("042");
  d.orderTypeLabel = arabic ? QStringLiteral("محلي") : QStringLiteral("Dine In");
  d.dateTime = QDateTime(QDate(2026, 3, 1), QTime(20, 30), Qt::UTC);
  d.cashierName = arabic ? QStringLiteral("منى") : QStringLiteral("Mona");
  d.productSite = QStringLiteral("https://velmora.example");
  d.currency = QStringLiteral("SAR");
  const char* const ar[] = {"قهوة عربية", "شاي بالنعناع", "كرواسون زبدة"};
  const char* const en[] = {"Arabic coffee", "Mint tea", "Butter croissant"};
  Decimal sub;
  for (int i = 0; i < 3; ++i) {
    ReceiptLine l;
    l.name = QString::fromUtf8(arabic ? ar[i] : en[i]);
    l.quantity = 1 + i;
    l.unitPrice = goldenDec("12.5");
    // Quantities 1, 2 and 3 at 12.5 give line totals of 12.5, 25 and 37.5, so the subtotal ends at
    // 75.
    l.lineTotal = l.unitPrice * Decimal(l.quantity);
    sub += l.lineTotal;
    d.lines.push_back(l);
  }
  d.subtotal = sub;
  d.vatRate = goldenDec("15");
  // 75 * 0.15 = 11.25, which makes the grand total 86.25 and the change from 100 come to 13.75.
  d.vatAmount = (sub * goldenDec("0.15")).roundHalfAwayFromZero(2);
  d.grandTotal = sub + d.vatAmount;
  d.paymentMethod = arabic ? QStringLiteral("نقدي") : QStringLiteral("Cash");
  d.paidAmount = goldenDec("100");
  d.changeDue = goldenDec("100") - d.grandTotal;
  if (eInvoice) {
    d.countryCode = QStringLiteral("SA");
    // Needs the totals, store name, date and VAT number set above: the three optionals are
    // dereferenced without a check.
    d.qrPayload = ZatcaQr::build(d.grandTotal, *d.storeName, *d.dateTime, *d.vatNumber, d.vatAmount);
  }
  return d;
}

// One row of the parameter table. The file name is used both to find the kept bytes and to name
// the test.
struct GoldenCase {
  const char* file;
  bool arabic;
  PrinterPaperSize paper;
  bool eInvoice;
};

class ReceiptGoldenBytes : public vtest::ReceiptPrintingFixture, public ::testing::WithParamInterface<GoldenCase> {
 protected:
  void SetUp() override
  {
    ReceiptPrintingFixture::SetUp();
    // The language sits in a process-wide singleton, so English is set explicitly too. Otherwise a
    // case could inherit Arabic from the one before it.
    I18n::instance().setCurrentLanguage(GetParam().arabic ? QStringLiteral("ar") : QStringLiteral("en"));
    useFakePrinter();
  }
  void TearDown() override
  {
    // The service was built on the fixture's queue and ledger, so it goes before the base class
    // takes its own parts down.
    svc.reset();
    ReceiptPrintingFixture::TearDown();
  }

  // The picture a byte stream prints, its raster blocks one under the other.
  static QImage printedPicture(const QByteArray& bytes)
  {
    const QList<QImage> blocks = vtest::escPosRasters(vtest::parseEscPos(bytes), true);
    int w = 0, h = 0;
    for (const QImage& b : blocks) {
      // The picture is as wide as the widest block and as high as all blocks together: 384x100
      // over 384x50 gives 384x150.
      w = std::max(w, b.width());
      h += b.height();
    }
    // A stream without raster blocks still gives a 1x1 picture, because a QImage of size zero is
    // null and cannot be painted on or saved.
    QImage all(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    // A new QImage has undefined pixels. Without the fill, the area to the right of a narrower
    // block would differ at random.
    all.fill(Qt::white);
    QPainter p(&all);
    int y = 0;
    for (const QImage& b : blocks) {
      p.drawImage(0, y, b);
      y += b.height();
    }
    return all;
  }
  static ::testing::AssertionResult sameAsKept(const QByteArray& got, const QString& name)
  {
    // With the variable set, nothing is compared: the received bytes are written under this name
    // and the test passes if the write is complete.
    const QString renew = qEnvironmentVariable("VELMORA_GOLDEN_DIR");
    if (!renew.isEmpty()) {
      QDir().mkpath(renew);
      QFile out(QDir(renew).filePath(name));
      // A short write counts as a failure, so a truncated file does not pass as renewed.
      if (out.open(QIODevice::WriteOnly) && out.write(got) == got.size()) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "could not renew " << name.toStdString();
    }
    QFile kept(vtest::referencePath(name));
    // A missing reference fails the test instead of being created from whatever was printed.
    if (!kept.open(QIODevice::ReadOnly))
      return ::testing::AssertionFailure() << "no kept bytes " << kept.fileName().toStdString()
                                           << " (renew them on purpose: VELMORA_GOLDEN_DIR=<its folder>)";
    const QByteArray expected = kept.readAll();
    if (got == expected) return ::testing::AssertionSuccess();

    const QDir dir(QDir(vtest::binDir()).filePath(QStringLiteral("../shots/diff")));
    QDir().mkpath(dir.path());
    // Takes the name up to its first dot: "receipt-ar-58.escpos" gives "receipt-ar-58", the stem
    // of the three picture files.
    const QString stem = name.section(u'.', 0, 0);
    QFile received(dir.filePath(name));
    // Failing to save this or the pictures is not reported separately. The mismatch is returned
    // either way.
    if (received.open(QIODevice::WriteOnly)) received.write(got);
    const QImage gotPicture = printedPicture(got);
    const QImage keptPicture = printedPicture(expected);
    gotPicture.save(dir.filePath(stem + QStringLiteral(".render.png")));
    keptPicture.save(dir.filePath(stem + QStringLiteral(".expected.png")));
    const vtest::ShotDiff diff = vtest::diffShots(gotPicture, keptPicture, 0);
    if (!diff.picture.isNull()) diff.picture.save(dir.filePath(stem + QStringLiteral(".diff.png")));
    // Stops at the end of the shorter stream. If 118 kept bytes match the start of 120 received
    // ones, the difference is reported at byte 118.
    qsizetype at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    // The pictures show raster blocks alone, so the pixel count can be 0 although the bytes
    // differ, for instance when a command between the blocks has changed.
    return ::testing::AssertionFailure() << name.toStdString() << ": " << got.size() << " bytes, kept "
                                         << expected.size() << ", first difference at byte " << at << "; "
                                         << diff.differing << " pixels differ; see " << dir.path().toStdString();
  }

  std::unique_ptr<ReceiptPrintService> svc;
};

TEST_P(ReceiptGoldenBytes, TheBytesAtThePrinterAreTheKeptOnes)
{
  HttpHelper http{prefs};  // never started: the settings are never fetched here
  ReceiptSettingsStore settings{prefs, sharedService(), std::make_shared<GoldenRemote>(http)};
  PrintedIncomingOrders printed;
  svc = std::make_unique<ReceiptPrintService>(ReceiptPrintParts{
      prefs, sharedService(), settings, queue(), ledger, printed,
      std::make_shared<ReceiptComposer>(std::make_shared<GoldenSources>()), std::make_shared<GoldenPorts>()});
  // These settings go to printReceipt() as an argument, so paper size, QR mode and language come
  // from the test parameter and not from the store.
  ReceiptSettings s;
  s.paperSize = GetParam().paper;
  s.qrMode = GetParam().eInvoice ? ReceiptQrMode::zatca : ReceiptQrMode::none;
  s.language = GetParam().arabic ? QStringLiteral("ar") : QStringLiteral("en");
  // The first argument marks this as a print asked for by hand, not an automatic one.
  vtest::resultOf([&] {
    return svc->printReceipt(false, GetParam().arabic, goldenReceipt(GetParam().arabic, GetParam().eInvoice), s,
                             QStringLiteral("golden"));
  });
  // The link stays open for the next print: the cut ends the receipt.
  ASSERT_TRUE(vtest::waitUntil([&] { return completePrints() == 1; }, std::chrono::seconds(20)));
  // Connections count from 0, so this takes the bytes of the latest one.
  EXPECT_TRUE(sameAsKept(printer.bytes(printer.connections() - 1), QString::fromLatin1(GetParam().file)));
}

INSTANTIATE_TEST_SUITE_P(Receipts, ReceiptGoldenBytes,
                         ::testing::Values(GoldenCase{"receipt-ar-58.escpos", true, PrinterPaperSize::mm58, false},
                                           GoldenCase{"receipt-ar-80.escpos", true, PrinterPaperSize::mm80, false},
                                           GoldenCase{"receipt-en-58.escpos", false, PrinterPaperSize::mm58, false},
                                           GoldenCase{"receipt-en-80.escpos", false, PrinterPaperSize::mm80, false},
                                           GoldenCase{"receipt-en-80-einvoice.escpos", false, PrinterPaperSize::mm80,
                                                      true}),
                         [](const auto& info) {
                           // GoogleTest accepts letters, digits and underscores in these names,
                           // hence "receipt-ar-58.escpos" becomes "receiptar58". Two files that
                           // differ only in hyphens or in what follows the first dot would clash.
                           std::string n = info.param.file;
                           n = n.substr(0, n.find('.'));
                           std::erase(n, '-');
                           return n;
                         });

}  // namespace
}  // namespace vel
