// The label print sheet's model over a till of its own: opening counts and
// saved choices, chips and the missing-barcode banner, the debounced
// preview on the test clock, counts and choices following the stock, the
// printer block, and the run's confirmation, progress and four outcomes.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QtGui/QImage>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/barcodes/label_strings.h"
#include "features/labels/presentation/label_print_sheet_model.h"
#include "features/printing/tools/hw_test_ports.h"
#include "test_support.h"

namespace vel {
namespace {

// Stands in for the till behind the label print sheet and drives the sheet's model through it. A
// test sets the printers, result, answer or saved choices on the fake, opens a model over some
// rows, acts on it and reads its texts and counts. The fake records what was asked, sent and
// saved, so a test can tell a declined run from a finished one. Most fields must be set before the
// model is opened or the run is started, as they are read at that moment. Saved choices live in
// the fake and so carry over from one model to the next within a test.
class SheetTill final : public LabelSheetPorts {
 public:
  QCoro::Task<LabelTargets> targets() override { co_return LabelTargets(printers); }
  QCoro::Task<LabelBatchResult> printBatch(LabelContent, QString, QString, std::vector<LabelItem> stickers,
                                           std::function<void(int, int)> onProgress, QString, PrinterProfile profile,
                                           LabelTemplate) override
  {
    // The number and the printer are recorded before anything can fail, so they are known even
    // when the run ends in an exception.
    sent = int(stickers.size());
    sentTo = profile.name;
    onProgress(0, sent);
    // The status is read after the first progress call and before the run returns, the one moment
    // when the model shows its running text.
    if (readStatus) statusDuringRun = readStatus();
    if (issue) throw TsplStatusException(*issue);
    // Without a set result, the whole batch counts as printed.
    LabelBatchResult r = result.value_or(LabelBatchResult{sent, 0, {}, 0});
    co_return r;
  }
  QCoro::Task<bool> confirm(QString, QString message, QString, QString) override
  {
    asked << message;
    co_return answer;
  }
  QCoro::Task<std::optional<QString>> setBarcode(QPointer<QQuickItem>, QString, QString, QString) override
  {
    co_return std::optional<QString>(barcodeFromSheet);
  }
  bool canEditProducts() override { return mayEdit; }
  std::optional<QString> storeName(bool) override { return std::nullopt; }
  QString currencyCode() override { return QStringLiteral("EGP"); }
  std::optional<QString> savedPrefs() override { return saved; }
  void savePrefs(const QString& text) override { saved = text; }

  LabelTargets printers;
  std::optional<LabelBatchResult> result;
  std::optional<TsplIssue> issue;
  std::function<QString()> readStatus;
  QString statusDuringRun;
  bool answer = true;
  QStringList asked;
  // -1 means that no run has reached the fake; tests set it back to tell a new run from an earlier
  // one.
  int sent = -1;
  QString sentTo;
  std::optional<QString> barcodeFromSheet;
  bool mayEdit = true;
  std::optional<QString> saved;
};

PrinterProfile sheetPrinter(const QString& name, PrinterPaperSize paper = PrinterPaperSize::mm58)
{
  PrinterProfile p;
  p.id = name;
  p.name = name;
  p.paperSize = paper;
  return p;
}

std::shared_ptr<LabelItem> sheetRow(int copies, std::optional<int> stock = std::nullopt,
                                    std::optional<QString> code = QStringLiteral("4006381333931"))
{
  auto item = std::make_shared<LabelItem>();
  // The product id comes from the count, so two rows made with the same count are the same
  // product.
  item->productId = QStringLiteral("p") + QString::number(copies);
  item->baseNameAr = QStringLiteral("شاي");
  item->baseNameEn = QStringLiteral("Tea");
  item->basePrice = Decimal(5);
  item->copies = copies;
  item->stock = stock;
  item->barcode = code;
  return item;
}

LabelChoice sheetChoice(const QString& id, std::optional<int> stock)
{
  LabelChoice c;
  c.kind = LabelChoiceKind::variant;
  c.id = id;
  c.nameEn = QStringLiteral("Size ") + id;
  c.nameAr = c.nameEn;
  c.stock = stock;
  return c;
}

class LabelSheetTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The language is fixed because the tests compare whole English sentences.
    I18n::instance().setCurrentLanguage("en");
    till.printers.labelPrinter = sheetPrinter(QStringLiteral("Shelf"));
  }
  std::unique_ptr<LabelPrintSheetModel> open(std::vector<std::shared_ptr<LabelItem>> rows)
  {
    auto m = std::make_unique<LabelPrintSheetModel>(till, std::move(rows), till.currencyCode());
    m->open();
    // Opening only starts the lookup of the printers, so the helper waits until they are loaded
    // before handing the model over. The model works on the fixture's till and must not outlive
    // it.
    vtest::waitUntil([&] { return m->targetsLoaded(); });
    return m;
  }
  void run(LabelPrintSheetModel& m)
  {
    m.print();
    // A declined question also ends the busy state, so this wait serves runs that print and runs
    // that do not.
    vtest::waitUntil([&] { return !m.busy(); });
  }

  FakeClock clock;
  SheetTill till;
};

TEST_F(LabelSheetTest, OpeningHoldsCountsAndRowsBelowZeroCountAsNothing)
{
  EXPECT_EQ(open({sheetRow(0)})->copies(), 1);
  EXPECT_EQ(open({sheetRow(900)})->copies(), 500);

  auto low = sheetRow(-3, std::nullopt, std::nullopt);
  auto other = sheetRow(4, std::nullopt, std::nullopt);
  // A single row opens with at least 1 label, but in a list a row may stand at 0: -3 becomes 0,
  // and the total is 0 + 4 + 2 = 6.
  auto m = open({low, other, sheetRow(2)});
  EXPECT_EQ(low->copies, 0) << "the caller's row is written in place";
  EXPECT_EQ(m->total(), 6);
  // Two rows lack a barcode, but only the one with 4 copies is counted.
  EXPECT_EQ(m->missingBarcode(), QStringLiteral("This item has no barcode yet (1)")) << "a row at 0 is not counted";
  EXPECT_EQ(m->title(), QStringLiteral("Print sticker · 3 selected"));
  EXPECT_FALSE(m->setBarcodeShown()) << "several rows";
}

TEST_F(LabelSheetTest, UnreadableSavedChoicesKeepTheDefaults)
{
  const LabelContent defaults;
  // Template and content fall back separately. An unknown template keeps the readable content, and
  // content of the wrong shape keeps the readable template; only text that is no JSON object loses
  // both.
  const struct {
    const char* saved;
    LabelTemplate t;
    bool contentDefault;
  } cases[] = {
      {"not json", LabelTemplate::gap40x30, true},
      {R"({"template":"a4","content":{"nameEn":true}})", LabelTemplate::gap40x30, false},
      {R"({"template":"roll58","content":[1,2]})", LabelTemplate::roll58, true},
      {R"([1])", LabelTemplate::gap40x30, true},
  };
  for (const auto& c : cases) {
    till.saved = QString::fromUtf8(c.saved);
    auto m = open({sheetRow(1)});
    EXPECT_EQ(m->labelTemplate(), c.t) << c.saved;
    EXPECT_EQ(m->content() == defaults, c.contentDefault) << c.saved;
  }
  auto m = open({sheetRow(1)});
  m->setTemplate(QStringLiteral("gap50x30"));
  EXPECT_EQ(LabelPrintPrefs::fromText(till.saved).labelTemplate, LabelTemplate::gap50x30) << "each change is saved";
}

TEST_F(LabelSheetTest, ChipsWithoutCodesAreOffAndTheBannerOffersABarcode)
{
  auto row = sheetRow(1, std::nullopt, std::nullopt);
  till.saved = QStringLiteral(R"({"template":"gap40x30","content":{"barcode":true,"qr":true}})");
  auto m = open({row});
  EXPECT_FALSE(m->barcodeChipEnabled());
  // The saved choice and the shown state are separate: without a barcode in any row the chip reads
  // as off, whatever was saved.
  EXPECT_FALSE(m->contentOn().value(QStringLiteral("barcode")).toBool()) << "saved on, shown off";
  EXPECT_FALSE(m->qrSourceShown());
  EXPECT_EQ(m->missingBarcode(), QStringLiteral("This item has no barcode yet"));
  EXPECT_TRUE(m->setBarcodeShown());

  till.barcodeFromSheet = QStringLiteral("6223000000017");
  m->setBarcodeFirst(nullptr);
  // The new barcode is written into the row the caller passed in, so the test can watch its own
  // pointer.
  vtest::waitUntil([&] { return row->barcode.has_value(); });
  EXPECT_EQ(row->barcode, QStringLiteral("6223000000017"));
  EXPECT_TRUE(m->missingBarcode().isEmpty());
  EXPECT_TRUE(m->barcodeChipEnabled());

  till.mayEdit = false;
  EXPECT_FALSE(open({sheetRow(1, std::nullopt, std::nullopt)})->setBarcodeShown());
}

TEST_F(LabelSheetTest, TenQuickChangesRenderThePreviewOnceAtEightDotsAMillimetre)
{
  till.printers = {};
  auto m = open({sheetRow(1)});
  EXPECT_EQ(m->previewBoxWidth(), 290) << "no printer: the 80 mm head";
  // Each change comes 10 ms after the one before, within the debounce time, and starts the wait
  // again. That is why nothing has rendered after ten of them, and one render then covers them
  // all.
  for (int i = 0; i < 10; ++i) {
    m->setStepper(i + 2);
    clock.advance(10);
  }
  EXPECT_EQ(m->previewGeneration(), 0);
  clock.advance(LabelPrintSheetModel::kPreviewDebounceMs);
  EXPECT_EQ(m->previewGeneration(), 1);
  // The test clock only starts the render; drawing the image takes real time.
  ASSERT_TRUE(vtest::waitUntil([&] { return !m->preview().isEmpty(); }, std::chrono::seconds(20)));
  const QImage image = QImage::fromData(m->preview(), "PNG");
  EXPECT_EQ(image.width(), 576) << "a 72 mm dot row at 203.2 dpi";
  EXPECT_TRUE(m->previewUrl().startsWith(u"data:image/png;base64,"));
}

TEST_F(LabelSheetTest, TheCountFollowsTheStockWhenTheChoiceChanges)
{
  // A count equal to the row's stock of 12 is taken to follow the stock, so it drops to the
  // choice's 3. A count of 5 was set apart from the stock and stays, and a choice with unknown
  // stock changes nothing.
  const struct {
    int copies;
    std::optional<int> choiceStock;
    int after;
  } cases[] = {{12, 3, 3}, {5, 3, 5}, {12, std::nullopt, 12}};
  for (const auto& c : cases) {
    auto row = sheetRow(c.copies, 12);
    row->choices = {sheetChoice(QStringLiteral("1"), c.choiceStock)};
    auto m = open({row});
    m->pickChoice(QStringLiteral("variant:1"));
    EXPECT_EQ(m->copies(), c.after) << c.copies;
  }

  auto big = open({sheetRow(1, 800)});
  EXPECT_EQ(big->stockChipLabel(), QStringLiteral("Count = stock (800)"));
  // The chip names the real stock of 800 while the count is held at 500, and the chip still shows
  // as selected.
  big->countsFromStock();
  EXPECT_EQ(big->copies(), 500);
  EXPECT_TRUE(big->cappedShown());
  EXPECT_TRUE(big->stockChipSelected());
  EXPECT_FALSE(open({sheetRow(1, 0)})->stockChipEnabled());

  // Each row is below 500, but 300 + 400 = 700 goes over the cap, which also applies to the total.
  // The rows are not cut to fit; printing is switched off until the counts come down.
  auto many = open({sheetRow(1, 300), sheetRow(2, 400)});
  many->countsFromStock();
  EXPECT_EQ(many->total(), 700);
  EXPECT_TRUE(many->overCap());
  EXPECT_FALSE(many->printEnabled());
  many->setStepper(7);
  EXPECT_EQ(many->total(), 14) << "the stepper sets every row";
}

TEST_F(LabelSheetTest, AllTypesSplitsARowIntoOneRowPerChoice)
{
  // Splitting makes sense only with several choices, so a row with one choice must not offer it.
  auto one = sheetRow(4);
  one->choices = {sheetChoice(QStringLiteral("a"), 2)};
  auto three = sheetRow(4);
  three->choices = {sheetChoice(QStringLiteral("a"), 2), sheetChoice(QStringLiteral("b"), std::nullopt),
                    sheetChoice(QStringLiteral("c"), 7)};
  auto m = open({one, three});
  const auto lines = dynamic_cast<ListModel<LabelSheetRowLine>*>(m->rowLines());
  ASSERT_TRUE(lines);
  EXPECT_FALSE(lines->at(0).choiceValues.contains(QStringLiteral("*all")));
  EXPECT_EQ(lines->at(1).choiceLabels.last(), QStringLiteral("All types (3)"));
  // Each new row takes its choice's stock as its count, here 2 and 7. Choice b has no known stock
  // and keeps the old row's 4.
  m->pickRowChoice(1, QStringLiteral("*all"));
  ASSERT_EQ(m->rows().size(), 4u);
  EXPECT_EQ(m->rows()[1]->copies, 2);
  EXPECT_EQ(m->rows()[2]->copies, 4);
  EXPECT_EQ(m->rows()[3]->copies, 7);
  EXPECT_EQ(m->rows()[3]->choice->id, QStringLiteral("c"));
  // The split puts new rows in the model's list, unlike the opening correction of counts, which
  // writes into the caller's rows.
  EXPECT_EQ(three->copies, 4) << "the caller's row is untouched";
  EXPECT_EQ(m->title(), QStringLiteral("Print sticker · 4 selected"));
}

TEST_F(LabelSheetTest, TheCountFieldReadsTypedText)
{
  const struct {
    const char* text;
    int value;
  } typed[] = {{"999", 500}, {"", 0}, {"abc", 0}, {"12", 12}, {"-3", 0}};
  for (const auto& c : typed) EXPECT_EQ(LabelPrintSheetModel::typedCount(QString::fromUtf8(c.text)), c.value) << c.text;
  // Typed text stays as long as it stands for the count itself: empty for 0, 07 for 7. The text
  // 999 is not the held count of 500 and is replaced, while leaving 07 alone avoids rewriting the
  // field under the user's hands.
  EXPECT_EQ(LabelPrintSheetModel::countFieldText(QString(), 0), QString()) << "an emptied field stays empty";
  EXPECT_EQ(LabelPrintSheetModel::countFieldText(QStringLiteral("999"), 500), QStringLiteral("500"));
  EXPECT_EQ(LabelPrintSheetModel::countFieldText(QStringLiteral("07"), 7), QStringLiteral("07"));
}

TEST_F(LabelSheetTest, ThePrinterBlockOffersTheReceiptPrinterAndSaysWhyNot)
{
  till.printers = {};
  till.printers.fallback = sheetPrinter(QStringLiteral("Front desk"), PrinterPaperSize::mm80);
  auto m = open({sheetRow(3)});
  EXPECT_TRUE(m->noLabelPrinterShown());
  EXPECT_EQ(m->useReceiptLabel(), QStringLiteral("Use the receipt printer · Front desk"));
  // A fallback is only offered. Printing stays off until the user picks it, so labels do not land
  // on the receipt printer unasked.
  EXPECT_FALSE(m->printEnabled());
  m->useReceipt();
  EXPECT_EQ(m->receiptLine(), QStringLiteral("Front desk · 80mm"));
  EXPECT_TRUE(m->printEnabled());
  run(*m);
  EXPECT_EQ(till.sentTo, QStringLiteral("Front desk"));

  till.printers = {};
  till.printers.labelPrinter = sheetPrinter(QStringLiteral("Old"));
  // An unsupported printer is still named in the message, but it cannot be printed to.
  till.printers.unsupported = true;
  auto old = open({sheetRow(3)});
  EXPECT_EQ(old->needsUpdateLine(), QStringLiteral("This label printer needs an update (Old)"));
  EXPECT_TRUE(old->noPrinterShown());
  EXPECT_FALSE(old->printEnabled());
}

TEST_F(LabelSheetTest, BigJobsAskFirstAndLongOnesShowTheirProgress)
{
  // 100 labels are the most that print without a question; 101 is the first count that asks.
  auto m = open({sheetRow(100)});
  run(*m);
  EXPECT_TRUE(till.asked.isEmpty());
  EXPECT_EQ(till.sent, 100);

  till.sent = -1;
  till.answer = false;
  m->setStepper(101);
  run(*m);
  EXPECT_EQ(till.asked, QStringList{QStringLiteral("Print 101 labels — continue?")});
  EXPECT_EQ(till.sent, -1) << "declined: nothing prints";

  till.readStatus = [&] { return m->status(); };
  // The answer is still no here, but neither 20 nor 21 labels need one. Up to 20 the status has no
  // numbers; from 21 it counts.
  m->setStepper(20);
  run(*m);
  EXPECT_EQ(till.statusDuringRun, QStringLiteral("Printing…"));
  m->setStepper(21);
  run(*m);
  EXPECT_EQ(till.statusDuringRun, QStringLiteral("Printing 0 / 21…"));
}

TEST_F(LabelSheetTest, TheOutcomeOfARunReadsFromItsCounts)
{
  std::vector<LabelItem> twenty(20, *sheetRow(1));
  // The third case adds up as 40 printed, 20 uncertain and 40 failed. A run with queued stickers
  // and no failures reads as queued, not as an error.
  const struct {
    int copies;
    std::optional<LabelBatchResult> result;
    const char* status;
    const char* tone;
    int uncertain;
  } cases[] = {
      {45, std::nullopt, "Sent to the printer ✓ (Shelf)", "ok", 0},
      {30, LabelBatchResult{0, 30, {}, 0}, "Printer (Shelf) unavailable — will print when it is back", "queued", 0},
      {100, LabelBatchResult{40, 0, twenty, 40}, "Printed 40 of 100 — the printer stopped", "error", 20},
      {100, LabelBatchResult{40, 60, {}, 0}, "Printed 40 — the other 60 print when (Shelf) is back", "queued", 0},
  };
  for (const auto& c : cases) {
    till.result = c.result;
    auto m = open({sheetRow(c.copies)});
    run(*m);
    EXPECT_EQ(m->status(), QString::fromUtf8(c.status));
    EXPECT_EQ(m->tone(), QString::fromUtf8(c.tone));
    EXPECT_EQ(m->uncertainCount(), c.uncertain);
    EXPECT_TRUE(m->printLabel().startsWith(u"Print again")) << c.status;
    if (c.uncertain > 0) {
      m->setTemplate(QStringLiteral("roll58"));
      EXPECT_TRUE(m->status().isEmpty()) << "a change clears the status";
      EXPECT_EQ(m->uncertainCount(), c.uncertain) << "and keeps the uncertain note";
      // The stopped result is cleared so that the reprint can succeed. It must send the 20
      // uncertain stickers only, not the whole run of 100.
      till.result.reset();
      m->reprintUncertain();
      vtest::waitUntil([&] { return !m->busy(); });
      EXPECT_EQ(till.sent, 20);
    }
  }

  till.issue = TsplIssue::headOpen;
  auto m = open({sheetRow(3)});
  run(*m);
  EXPECT_EQ(m->tone(), QStringLiteral("error"));
  EXPECT_EQ(m->status(), translate(QStringLiteral("hwHub.tspl.statusHeadOpen")));
  // A run refused for an open head does not count as printed, unlike the runs above, which all
  // offer to print again.
  EXPECT_FALSE(m->printedOnce());
}

}  // namespace
}  // namespace vel
