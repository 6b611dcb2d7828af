// The goods-receipt labels sheet's model over stand-in ports: a receipt's
// lines and counts, the question before printing a receipt again within 14
// days on the test clock, the load's failures and a generated code.
#include <gtest/gtest.h>

#include <QCoroTask>

#include <deque>
#include <variant>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/barcodes/presentation/product_barcode_ports.h"
#include "features/barcodes/product_barcode_repo.h"
#include "features/labels/presentation/receipt_labels_sheet_model.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using SheetTestJson = nlohmann::ordered_json;

// These coroutines never suspend, so a model call that awaits them has finished by the time it
// returns, and the tests can check straight after. The calls the model does not need here answer
// with nothing. What steers a test are the two flags and generateFailure.
class SheetTestBarcodes final : public ProductBarcodePorts {
 public:
  bool online() const override { return net; }
  bool canEditProducts() const override { return canEdit; }
  QCoro::Task<void> saveBarcode(QString, QString) override { co_return; }
  QCoro::Task<QString> generateBarcode(QString productId) override
  {
    // The product id is logged before the failure is thrown, so generatedFor counts refused
    // attempts as well. The exception is held in the task and comes out where the model awaits it.
    generatedFor << productId;
    if (!generateFailure.isEmpty()) throw ProductBarcodeError(generateFailure);
    co_return QStringLiteral("2000000000017");
  }
  QCoro::Task<std::vector<ProductBarcodeAlias>> aliases(QString) override { co_return {}; }
  QCoro::Task<AliasAddResult> addAlias(QString, QString, QString) override { co_return {}; }
  QCoro::Task<void> removeAlias(QString, QString) override { co_return; }
  QCoro::Task<std::vector<nlohmann::ordered_json>> packs(QString) override { co_return {}; }
  QCoro::Task<std::vector<nlohmann::ordered_json>> savePackBarcode(QString, QString, QString) override { co_return {}; }
  // The flag is set before the signal goes out, because a slot that runs during the emit asks
  // online() and must get the new answer.
  void setOnline(bool on)
  {
    net = on;
    emit onlineChanged();
  }

  bool net = true;
  bool canEdit = true;
  QString generateFailure;
  QStringList generatedFor;
};

class SheetTestPorts final : public ReceiptLabelsPorts {
 public:
  ProductBarcodePorts& barcodes() override { return codes; }
  CacheHelper& prefs() override { return store; }
  // Scripted answers are used up first, one per call. A QString in the queue is a failure code and
  // is thrown, a vector is returned as it is, and once the queue is empty each call gives the
  // fixture's receipts. loads counts failed calls too.
  QCoro::Task<std::vector<GoodsReceipt>> recent() override
  {
    ++loads;
    if (!answers.empty()) {
      auto next = answers.front();
      answers.pop_front();
      if (auto* code = std::get_if<QString>(&next)) throw ReceiptLabelsLoadError(*code);
      co_return std::get<std::vector<GoodsReceipt>>(next);
    }
    // An explicit copy goes out, so receipts keeps its content for the next load, such as the one
    // a new model makes after model.reset().
    co_return std::vector<GoodsReceipt>(receipts);
  }
  // Keeps the message argument alone and answers sayYes. That is false by default, so a print that
  // has to ask is refused.
  QCoro::Task<bool> confirm(QString, QString message, QString, QString) override
  {
    questions << message;
    co_return sayYes;
  }
  // Records one entry per print, holding that print's label rows, and reports success. The outer
  // size is therefore the number of prints and the inner size the number of lines printed.
  QCoro::Task<bool> printLabels(QPointer<QQuickItem>, std::vector<std::shared_ptr<LabelItem>> rows) override
  {
    printedRows.push_back(rows);
    co_return true;
  }
  QCoro::Task<void> barcodeSheet(QPointer<QQuickItem>, QString productId, QString) override
  {
    sheetsFor << productId;
    co_return;
  }

  SheetTestBarcodes codes;
  vtest::MemoryPrefs store;
  std::vector<GoodsReceipt> receipts;
  std::deque<std::variant<std::vector<GoodsReceipt>, QString>> answers;
  int loads = 0;
  bool sayYes = false;
  QStringList questions;
  QStringList sheetsFor;
  std::vector<std::vector<std::shared_ptr<LabelItem>>> printedRows;
};

GoodsReceipt sheetTestReceipt(const char* id, SheetTestJson lines)
{
  return GoodsReceipt::fromJson({{"id", id}, {"reference", std::string("GR-") + id}, {"lines", std::move(lines)}});
}

SheetTestJson sheetTestLine(const char* id, int product, int qty)
{
  return {{"line_id", id}, {"linked", true}, {"product_id", product}, {"name_en", "Tea"}, {"name_ar", "شاي"},
          {"received_qty", qty}};
}

// Expected texts go through the same translation table as the sheet's, so the checks hold whatever
// the wording is.
QString rlText(const char* name, const QStringList& args = {})
{
  return translate(QStringLiteral("receiptLabels.") + QLatin1String(name), args);
}

class ReceiptLabelsSheetTest : public ::testing::Test {
 protected:
  // Receipt 1 begins with the unlinked line on purpose: it has to move to the end of the sheet.
  // Product 7 appears there as a plain line and as a pack with sell unit 4, and again as a plain
  // line in receipt 2, which lets a test see how far a generated code spreads. Product 8 already
  // has a barcode.
  void SetUp() override
  {
    SheetTestJson pack = sheetTestLine("p", 7, 2);
    pack["kind"] = "pack";
    pack["sell_unit_id"] = 4;
    pack["unit_en"] = "Box";
    pack["unit_ar"] = "كرتونة";
    SheetTestJson plain = sheetTestLine("a", 7, 3);
    plain["price"] = "12.5";
    SheetTestJson unlinked = {{"line_id", "u"}, {"stock_item_name", "خام"}, {"received_qty", 9}};
    SheetTestJson other = sheetTestLine("b", 8, 1);
    other["barcode"] = "6223000000017";
    ports.receipts = {sheetTestReceipt("1", {unlinked, plain, pack, other}),
                      sheetTestReceipt("2", {sheetTestLine("c", 7, 1)})};
  }
  // The model is made and started on first use, so a test can change the ports beforehand. After
  // model.reset() the next call builds a fresh model on the same prefs, which works like closing
  // the sheet and opening it again.
  ReceiptLabelsSheetModel& sheet()
  {
    if (!model) {
      model = std::make_unique<ReceiptLabelsSheetModel>(ports);
      model->start();
    }
    return *model;
  }
  QStringList lineKeys()
  {
    QStringList keys;
    auto* rows = static_cast<ListModel<ReceiptLineRow>*>(sheet().lines());
    for (const ReceiptLineRow& r : rows->rows()) keys << r.key;
    return keys;
  }
  // The reference points into the model's list, so each check asks for the row again after a
  // change and does not keep an old one. An unknown key throws, which fails the test.
  const ReceiptLineRow& row(const QString& key)
  {
    auto* rows = static_cast<ListModel<ReceiptLineRow>*>(sheet().lines());
    for (const ReceiptLineRow& r : rows->rows())
      if (r.key == key) return r;
    throw std::runtime_error("no such line");
  }
  void printOnce(ReceiptLabelsSheetModel& m)
  {
    const int before = int(printedRows());
    auto run = vtest::start([&m] { return m.printTask(); });
    // An ASSERT in a helper leaves the helper and not the test, so the calling test goes on after
    // a failure here.
    ASSERT_TRUE(vtest::finish(run));
    // The printed log is written behind the print.
    if (printedRows() > std::size_t(before)) {
      // Waiting for the stored text to match the model's log matters before model.reset(), since
      // the next model would otherwise load an older log. A refused print adds no rows and skips
      // the wait, as there is no new entry to wait for.
      ASSERT_TRUE(vtest::waitUntil([&] {
        return ports.store.getDataString(ReceiptLabelsPrintedLog::kKey) == ReceiptLabelsPrintedLog::toText(m.printed());
      }));
    }
  }

  std::size_t printedRows() const { return ports.printedRows.size(); }

  SheetTestPorts ports;
  std::unique_ptr<ReceiptLabelsSheetModel> model;
};

TEST_F(ReceiptLabelsSheetTest, AReceiptShowsLinkedLinesFirstWithCountsHeldToFiveHundred)
{
  ASSERT_TRUE(sheet().showList());
  EXPECT_EQ(sheet().receipts()->rowCount(), 2);
  sheet().openReceipt(QStringLiteral("1"));
  ASSERT_TRUE(sheet().hasOpen());
  EXPECT_EQ(sheet().title(), rlText("title") + " · GR-1");
  // The receipt lists u, a, p, b. The linked lines move ahead and keep their order among
  // themselves, and the key joins the line id and its kind.
  EXPECT_EQ(lineKeys(), (QStringList{"a:piece", "p:pack", "b:piece", "u:piece"}));
  EXPECT_FALSE(row("u:piece").linked);
  EXPECT_TRUE(row("a:piece").noBarcode);
  EXPECT_TRUE(row("a:piece").detail.contains("12.50")) << row("a:piece").detail.toStdString();
  EXPECT_FALSE(row("b:piece").noBarcode);
  // 3 + 2 + 1 from the linked lines.
  EXPECT_EQ(sheet().total(), 6) << "the unlinked line's 9 do not count";

  sheet().typeCount(QStringLiteral("a:piece"), QStringLiteral("999"));
  EXPECT_EQ(row("a:piece").count, 500);
  EXPECT_EQ(row("a:piece").fieldText, "999") << "the field keeps what was typed";
  EXPECT_TRUE(sheet().cappedShown());
  // Printing stays off while the typed number is above the limit, so 999 typed is not silently
  // printed as 500.
  EXPECT_FALSE(sheet().printEnabled());
  // The step starts from the held count and not from the typed text: 500 - 1 = 499, and the field
  // is rewritten to match.
  sheet().step(QStringLiteral("a:piece"), -1);
  EXPECT_EQ(row("a:piece").fieldText, "499");
  for (const char* key : {"a:piece", "p:pack", "b:piece"}) sheet().typeCount(QString::fromLatin1(key), "0");
  EXPECT_EQ(sheet().total(), 0);
  EXPECT_FALSE(sheet().printEnabled());

  sheet().typeCount(QStringLiteral("p:pack"), QStringLiteral("5"));
  printOnce(sheet());
  ASSERT_EQ(ports.printedRows.size(), 1u);
  ASSERT_EQ(ports.printedRows[0].size(), 1u) << "only lines above zero print";
  EXPECT_EQ(ports.printedRows[0][0]->copies, 5);
  ASSERT_TRUE(ports.printedRows[0][0]->choice);
  EXPECT_EQ(ports.printedRows[0][0]->choice->key(), "unit:4");
}

TEST_F(ReceiptLabelsSheetTest, AReceiptPrintedThirteenDaysAgoAsksAgainButNotFifteen)
{
  // The clock is set up before the first sheet() so that the model starts, and stamps its print,
  // on test time.
  FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
  sheet().openReceipt(QStringLiteral("2"));
  printOnce(sheet());
  EXPECT_TRUE(ports.questions.isEmpty());
  ASSERT_EQ(ports.printedRows.size(), 1u);
  model.reset();

  // qint64 keeps the product out of int arithmetic, which would overflow from 25 days on
  // (2,160,000,000 ms).
  clock.advance(qint64(13) * 24 * 3600 * 1000);
  sheet().openReceipt(QStringLiteral("2"));
  ASSERT_TRUE(sheet().hasOpen());
  EXPECT_FALSE(sheet().printedNote().isEmpty());
  printOnce(sheet());
  ASSERT_EQ(ports.questions.size(), 1);
  // The question shows local time, so the UTC moment is converted here as well and the check holds
  // in any time zone.
  const QString at = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC).toLocalTime().toString("dd/MM HH:mm");
  EXPECT_EQ(ports.questions[0], rlText("printedBefore", {at}));
  EXPECT_EQ(ports.printedRows.size(), 1u) << "said no: nothing printed";
  model.reset();

  // 13 + 2 = 15 days after the first print. This also shows that the refused print left the stored
  // time alone, since a new stamp on day 13 would be just two days old and would ask again.
  clock.advance(qint64(2) * 24 * 3600 * 1000);
  sheet().openReceipt(QStringLiteral("2"));
  EXPECT_TRUE(sheet().printedNote().isEmpty());
  printOnce(sheet());
  EXPECT_EQ(ports.questions.size(), 1) << "fifteen days on it prints without asking";
  EXPECT_EQ(ports.printedRows.size(), 2u);
  EXPECT_EQ(sheet().printed().value(QStringLiteral("2")), Clock::now());
}

TEST_F(ReceiptLabelsSheetTest, FailuresShowUntilAListLoadsAndComingOnlineLoadsByItself)
{
  // Set before the first sheet() call, so the model starts offline and makes no load.
  ports.codes.net = false;
  EXPECT_EQ(sheet().problemText(), rlText("offline"));
  EXPECT_TRUE(sheet().problemOffline());
  EXPECT_TRUE(sheet().showRetry());
  EXPECT_FALSE(sheet().retryEnabled());
  EXPECT_EQ(ports.loads, 0);

  // Two failures are queued: coming online takes the first, the load() below takes the second, and
  // the load after that finds the queue empty and gets the receipts.
  ports.answers = {QStringLiteral("noAccess"), QStringLiteral("loadFailed")};
  ports.codes.setOnline(true);
  EXPECT_EQ(ports.loads, 1);
  EXPECT_EQ(sheet().problemText(), rlText("noAccess"));
  EXPECT_FALSE(sheet().showRetry()) << "no retry for a refusal";
  sheet().load();
  EXPECT_EQ(sheet().problemText(), rlText("loadFailed"));
  ASSERT_TRUE(sheet().showRetry());
  EXPECT_TRUE(sheet().retryEnabled());
  sheet().load();
  EXPECT_TRUE(sheet().showList());
  EXPECT_TRUE(sheet().problemText().isEmpty());

  ports.answers = {QStringLiteral("loadFailed")};
  sheet().load();
  EXPECT_TRUE(sheet().showList()) << "a loaded list stays after a failed reload";
  EXPECT_TRUE(sheet().problemText().isEmpty());
  ports.codes.setOnline(false);
  EXPECT_TRUE(sheet().offlineNote());
  EXPECT_TRUE(sheet().showList());
}

TEST_F(ReceiptLabelsSheetTest, AGeneratedCodeFillsThePlainLinesOfThatProductInEveryReceipt)
{
  sheet().openReceipt(QStringLiteral("1"));
  ports.codes.generateFailure = QStringLiteral("needsNet");
  // The failed attempt must leave the line without a code, so that the same line can be tried
  // again below.
  auto failed = vtest::start([this] { return sheet().generateTask(QStringLiteral("a:piece")); });
  ASSERT_TRUE(vtest::finish(failed));
  EXPECT_EQ(sheet().notice(), rlText("offlineGenerate"));
  EXPECT_TRUE(row("a:piece").noBarcode);

  ports.codes.generateFailure.clear();
  auto made = vtest::start([this] { return sheet().generateTask(QStringLiteral("a:piece")); });
  ASSERT_TRUE(vtest::finish(made));
  EXPECT_TRUE(sheet().notice().isEmpty());
  EXPECT_FALSE(row("a:piece").noBarcode);
  EXPECT_EQ(row("p:pack").detail.contains("2000000000017"), false) << "a pack keeps its own code";
  // Receipt 2 was never opened, yet its plain line of product 7 has the new code: the whole loaded
  // list is updated and not just the open receipt.
  const GoodsReceipt& second = (*sheet().receiptList())[1];
  EXPECT_EQ(second.lines[0].barcode, QStringLiteral("2000000000017"));

  auto pack = vtest::start([this] { return sheet().generateTask(QStringLiteral("p:pack")); });
  ASSERT_TRUE(vtest::finish(pack));
  EXPECT_EQ(ports.sheetsFor, QStringList{"7"}) << "a pack's code is set in the barcode sheet";
  // One refused and one successful attempt for the plain line. The pack went to the barcode sheet
  // and added none.
  EXPECT_EQ(ports.codes.generatedFor.size(), 2);

  ports.codes.canEdit = false;
  sheet().generate(QStringLiteral("a:piece"));
  EXPECT_EQ(sheet().notice(), rlText("noPermission"));
}

}  // namespace
}  // namespace vel
