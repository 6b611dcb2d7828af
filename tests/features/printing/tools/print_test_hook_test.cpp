// The command-line print test inside the process: the switch, the fixed
// Arabic receipt at 80 mm, the printer it picks (a named LAN address, a
// named system queue, none at all), the description line and the exit code,
// and the log under %APPDATA% or the temporary folder.
#include "features/printing/services/print_test_hook.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"

#include <QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include "core/network/http_helper.h"
#include "features/printing/services/receipt_settings_store.h"
#include "../services/receipt_printing_fixture.h"

namespace vel {
namespace {

// Records what it is asked to render and returns a small fixed PDF, so the byte count in the log
// can be worked out by the test.
class HookRenderer final : public PrintTestReceiptRenderer {
 public:
  QList<ReceiptData> rendered;
  QList<ReceiptSettings> settings;
  QList<bool> arabic;
  QCoro::Task<QByteArray> renderReceipt(bool ar, ReceiptData data, ReceiptSettings s) override {
    rendered << data;
    settings << s;
    arabic << ar;
    co_return vtest::receiptPrintingPdf(QStringLiteral("test receipt"));
  }
};

class PrintTestHookTest : public vtest::ReceiptPrintingFixture {
 protected:
  void SetUp() override {
    ReceiptPrintingFixture::SetUp();
    ASSERT_TRUE(appData.isValid());
    // Each test gets its own folder, so the log starts empty and line counts hold.
    qputenv("APPDATA", appData.path().toUtf8());
  }
  void TearDown() override {
    qunsetenv("APPDATA");
    ReceiptPrintingFixture::TearDown();
  }
  PrintTestParts parts() { return PrintTestParts{sharedService(), router, lan, settingsStore, renderer}; }
  std::optional<int> run(const QStringList& args) {
    // Kept in a local, so the parts outlive the coroutine that is run to its end on the next line.
    const PrintTestParts p = parts();
    return vtest::resultOf([&] { return PrintTestHook::run(args, p); });
  }
  QStringList logLines() const {
    QFile f(PrintTestHook::logFilePath());
    // A log that does not exist reads as no lines.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // Each entry ends with a line break, so splitting leaves an empty last piece; without this,
    // two entries would count as three lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  // The text of a log line after its time stamp.
  static QString textOf(const QString& line) { return line.section(QLatin1Char(' '), 1); }

  QTemporaryDir appData;
  HttpHelper http{prefs};
  // Built from http, which therefore has to be declared first.
  ReceiptSettingsStore settingsStore{prefs, sharedService(),
                                    std::make_shared<PrinterSettingsRemoteDataSource>(http)};
  HookRenderer renderer;
};

TEST_F(PrintTestHookTest, NoSwitchWritesNothing) {
  // Near misses: extra letters after the name, and a single dash. The empty result, unlike an exit
  // code, says that no print test was asked for.
  EXPECT_EQ(run({"--print-test-receiptx", "-print-test-receipt", "--verbose"}), std::nullopt);
  EXPECT_FALSE(QFile::exists(PrintTestHook::logFilePath()));
  EXPECT_TRUE(renderer.rendered.isEmpty());
}

TEST_F(PrintTestHookTest, LogLivesUnderAppDataElseTheTemporaryFolder) {
  EXPECT_EQ(PrintTestHook::logFilePath(),
            QDir(QDir(appData.path()).filePath("velmora-pos")).filePath("print-test.log"));
  qunsetenv("APPDATA");
  EXPECT_EQ(PrintTestHook::logFilePath(), QDir(QDir(QDir::tempPath()).filePath("velmora-pos")).filePath("print-test.log"));
  // Put back before anything is logged, or the two lines below would land in the shared temporary
  // folder, where earlier runs may have left text.
  qputenv("APPDATA", appData.path().toUtf8());

  PrintTestHook::log(QStringLiteral("one"));
  PrintTestHook::log(QStringLiteral("two"));
  const QStringList lines = logLines();
  ASSERT_EQ(lines.size(), 2);
  // Local time with milliseconds and no zone, then the text.
  EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3} one$").match(lines[0]).hasMatch())
      << lines[0].toStdString();
}

TEST_F(PrintTestHookTest, NamedLanPrinterPrintsTheArabicReceiptAt80mm) {
  // Tells the probe double that the fake printer's address answers.
  probe->answers.insert(QStringLiteral("127.0.0.1:%1").arg(printer.port()), true);
  ReceiptSettings stored;
  // Saved as 58 mm so that the test can tell whether the hook prints at its own 80 mm instead of
  // the till's setting.
  stored.paperSize = PrinterPaperSize::mm58;
  settingsStore.save(stored);
  const QString target = QStringLiteral("127.0.0.1:%1").arg(printer.port());

  // The spaces around the address are dropped when the printer is looked up, yet the START line
  // below shows the argument exactly as given.
  EXPECT_EQ(run({"--print-test-receipt= " + target + " "}), 0);
  EXPECT_EQ(completePrints(), 1);
  ASSERT_EQ(renderer.settings.size(), 1);
  EXPECT_EQ(renderer.settings[0].paperSize, PrinterPaperSize::mm80);
  EXPECT_TRUE(renderer.arabic[0]);

  const QStringList lines = logLines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(textOf(lines[0]), "START args=[--print-test-receipt= " + target + " ]");
  // Ends at "ms=" because the duration differs from run to run; the rest of the line is checked by
  // its ending.
  const QString expectedStart = "OK printer=\"" + target +
                                "\" kind=lan_escpos_raster found_by=named source=os-default pdf_bytes=" +
                                QString::number(vtest::receiptPrintingPdf("test receipt").size()) + " ms=";
  EXPECT_TRUE(textOf(lines[1]).startsWith(expectedStart)) << lines[1].toStdString();
  EXPECT_TRUE(textOf(lines[1]).endsWith(" after_dle_eot=ready")) << lines[1].toStdString();
}

TEST_F(PrintTestHookTest, MissingQueueFailsWithItsDescriptionAndNoPrinterAtAllSaysSo) {
  // The value is no host and port, so it is taken as the name of a system queue.
  EXPECT_EQ(run({"--print-test-receipt=Front Desk Thermal"}), 2);
  QStringList lines = logLines();
  ASSERT_EQ(lines.size(), 2);
  const QString failed = textOf(lines[1]);
  // Driver and port are empty because the spooler has no such queue to describe.
  EXPECT_TRUE(failed.startsWith("FAILED printer=\"Front Desk Thermal\" kind=office driver=\"\" port=\"\" "
                                "problem=missing pdf_bytes="))
      << failed.toStdString();
  EXPECT_TRUE(failed.contains(" error=")) << failed.toStdString();

  // Nothing saved, nothing found, no queues: NO_PRINTER and nothing rendered.
  renderer.rendered.clear();
  // An empty value names no printer, so the hook goes looking for one and ends with 2 when it
  // finds none.
  EXPECT_EQ(run({"--print-test-receipt="}), 2);
  lines = logLines();
  // The log is appended to: two lines from the run above and two from this one, so the new outcome
  // is at index 3.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(textOf(lines[3]), "NO_PRINTER (no LAN ESC/POS printer, no physical Windows printer)");
  EXPECT_TRUE(renderer.rendered.isEmpty());
}

TEST_F(PrintTestHookTest, TheTestReceiptIsFixed) {
  const QDateTime at(QDate(2026, 3, 1), QTime(7, 4, 9));
  const ReceiptData r = PrintTestHook::testReceipt(at);
  EXPECT_EQ(r.storeName, QStringLiteral("فيلمورا — إيصال تجربة"));
  EXPECT_EQ(r.branchName, QStringLiteral("محطة الطباعة"));
  // The order number is the time of day as two digits each: 07:04:09 gives "070409".
  EXPECT_EQ(r.orderNo, "070409");
  EXPECT_EQ(r.orderTypeLabel, QStringLiteral("تيك أواي"));
  EXPECT_EQ(r.dateTime, at);
  EXPECT_EQ(r.currency, "EGP");
  // Must hold before the loop indexes the three lines.
  ASSERT_EQ(r.lines.size(), 3u);
  struct Line {
    const char* name;
    int qty, unit, total;
  } lines[] = {{"شاورما فراخ", 2, 75, 150}, {"بطاطس كبيرة", 1, 40, 40}, {"عصير برتقال فريش", 1, 35, 35}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.lines[i].name, QString::fromUtf8(lines[i].name));
    EXPECT_EQ(r.lines[i].quantity, lines[i].qty);
    EXPECT_EQ(r.lines[i].unitPrice, Decimal(lines[i].unit));
    EXPECT_EQ(r.lines[i].lineTotal, Decimal(lines[i].total));
    EXPECT_TRUE(r.lines[i].options.isEmpty());
  }
  // 150 + 40 + 35 = 225; with no VAT the grand total is the same.
  EXPECT_EQ(r.subtotal, Decimal(225));
  EXPECT_EQ(r.grandTotal, Decimal(225));
  EXPECT_EQ(r.vatAmount, Decimal(0));
  EXPECT_EQ(r.paymentMethod, QStringLiteral("كاش"));
  EXPECT_FALSE(r.vatNumber);
  EXPECT_FALSE(r.isReprint);
  EXPECT_FALSE(r.isOffline);
}

}  // namespace
}  // namespace vel
