// The receipt PDF: language and label set, money by currency, the height
// estimate, which QR codes print, and pages rasterised with QtPdf compared
// with their kept pictures (Arabic, English, both; 58 and 80 mm; a Saudi
// receipt with the e-invoice code and a second link code, read back with
// zbar). Long receipts carry on to a next page and keep their totals.
#include "features/printing/services/receipt_pdf_renderer.h"

#include <QCoroTask>
#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>
#include <gtest/gtest.h>

#include <memory>

#include "core/i18n/app_i18n.h"
#include "features/printing/models/zatca_qr.h"
#include "features/printing/services/invoice_pdf_builder.h"
#include "features/printing/services/z_report_pdf_renderer.h"
#include "pdf_pages.h"
#include "test_support.h"

namespace vel {

namespace {

// Dereferences the parse result without looking, so it is for literals known to be valid numbers.
Decimal pdfDec(const char* t) { return *Decimal::parse(t); }

// Builds a receipt whose totals follow from its lines, so they stay consistent for any lineCount.
// Names repeat every four lines and quantities run 1, 2, 3. With the default four lines the
// subtotal is 7 * 12.5 = 87.50.
ReceiptData sampleReceipt(bool arabicNames, int lineCount = 4)
{
  ReceiptData d;
  d.storeName = arabicNames ? QStringLiteral("مقهى فيلمورا") : QStringLiteral("Velmora Cafe");
  d.branchName = arabicNames ? QStringLiteral("فرع العليا") : QStringLiteral("Olaya branch");
  d.address = QStringLiteral("King Fahd Rd, Riyadh 12211");
  d.phone = QStringLiteral("+966 11 000 0000");
  d.vatNumber = QStringLiteral("300000000000003");
  d.crNumber = QStringLiteral("1010101010");
  d.orderNo = QStringLiteral("042");
  d.orderTypeLabel = arabicNames ? QStringLiteral("محلي") : QStringLiteral("Dine In");
  d.dateTime = QDateTime(QDate(2026, 3, 1), QTime(20, 30));
  d.cashierName = arabicNames ? QStringLiteral("منى") : QStringLiteral("Mona");
  d.tableLabel = QStringLiteral("T4");
  d.badgerNumber = QStringLiteral("12");
  d.customerName = QStringLiteral("Sara");
  d.customerPhone = QStringLiteral("0555 123 456");
  d.productSite = QStringLiteral("https://velmora.example");
  d.currency = QStringLiteral("SAR");
  const char* const ar[] = {"قهوة عربية", "شاي بالنعناع", "كرواسون زبدة", "كعكة التمر"};
  const char* const en[] = {"Arabic coffee", "Mint tea", "Butter croissant", "Date cake"};
  Decimal sub;
  for (int i = 0; i < lineCount; ++i) {
    ReceiptLine l;
    l.name = QString::fromUtf8(arabicNames ? ar[i % 4] : en[i % 4]);
    // The other language's name for the same article, whichever language the main name is in.
    l.altName = QString::fromUtf8(arabicNames ? en[i % 4] : ar[i % 4]);
    l.quantity = 1 + i % 3;
    l.unitPrice = pdfDec("12.5");
    l.lineTotal = l.unitPrice * Decimal(l.quantity);
    // Only every fourth line carries an option, and the one after it a note, so lines with and
    // without extras stand side by side.
    if (i % 4 == 1) l.options << QStringLiteral("0.500 kg");
    if (i % 4 == 2) l.note = QStringLiteral("extra hot");
    sub += l.lineTotal;
    d.lines.push_back(l);
  }
  d.subtotal = sub;
  d.discount = pdfDec("5");
  d.discountLines = {{QStringLiteral("Coupon discount · SAVE5"), pdfDec("5")}};
  d.vatRate = pdfDec("15");
  // Rounded before it enters the total, so the printed parts add up. For four lines: 87.50 - 5 =
  // 82.50, of which 15 % is 12.375, rounded to 12.38. The total is then 94.88 and the change from
  // 100 is 5.12.
  d.vatAmount = ((sub - d.discount) * pdfDec("0.15")).roundHalfAwayFromZero(2);
  d.grandTotal = sub - d.discount + d.vatAmount;
  d.paymentMethod = arabicNames ? QStringLiteral("نقدي") : QStringLiteral("Cash");
  d.paidAmount = pdfDec("100");
  d.changeDue = pdfDec("100") - d.grandTotal;
  d.cardLines = {{QStringLiteral("RRN"), QStringLiteral("123456789012")}};
  return d;
}

// Turns the mode's QR code off and the social block on, so a page test differs from the next one
// only in its language unless it sets more itself.
ReceiptSettings plainSettings(const char* language)
{
  ReceiptSettings s;
  s.language = QString::fromLatin1(language);
  s.qrMode = ReceiptQrMode::none;
  s.footer.socialOn = true;
  s.footer.social = {{QStringLiteral("instagram"), QStringLiteral("velmora")}, {QStringLiteral("whatsapp"), QStringLiteral("0500")}};
  return s;
}

TEST(ReceiptPdfContext, LanguageLabelsAndScale)
{
  ReceiptStrings caller = ReceiptStrings::arabic();
  // A mark that no built-in label set contains. It shows whether a context took the caller's
  // labels or its own.
  caller.total = QStringLiteral("caller's");
  const struct {
    const char* language;
    // "store" and unknown languages follow the caller, both in direction and in labels. "ar" keeps
    // the caller's labels only if the caller is Arabic already, and otherwise takes the built-in
    // Arabic set. "en" and "both" use built-in labels even though the caller brings some, and
    // "both" is laid out as Arabic.
    bool callerArabic;
    bool arabic, bilingual;
    QString total;
  } cases[] = {
      {"en", true, false, false, "Total"},
      {"store", true, true, false, "caller's"},
      {"both", false, true, true, "الإجمالي"},
      {"ar", false, true, false, "الإجمالي"},
      {"ar", true, true, false, "caller's"},
      {"whatever", false, false, false, "caller's"},
  };
  for (const auto& c : cases) {
    ReceiptSettings s;
    s.language = QString::fromLatin1(c.language);
    const auto ctx = ReceiptRenderContext::make(ReceiptData{}, c.callerArabic, s, caller, 80);
    EXPECT_EQ(ctx.arabic, c.arabic) << c.language;
    EXPECT_EQ(ctx.bilingual, c.bilingual) << c.language;
    EXPECT_EQ(ctx.strings.total, c.total) << c.language;
  }
  EXPECT_EQ(ReceiptStrings::bilingual().orderNo, QStringLiteral("رقم الطلب / Order No"));

  ReceiptSettings s;
  // Assigned directly, so the limits that fromJson applies have not run. The context must still
  // keep the factor between 0.85 and 1.30.
  s.fontScalePct = 50;
  EXPECT_DOUBLE_EQ(ReceiptRenderContext::make({}, false, s, caller, 80).fontScale, 0.85);
  s.fontScalePct = 200;
  EXPECT_DOUBLE_EQ(ReceiptRenderContext::make({}, false, s, caller, 80).fontScale, 1.30);
  s.logoSize = QStringLiteral("m");
  // The same "m" logo counts as small on 58 mm paper but not on 80 mm.
  EXPECT_TRUE(ReceiptRenderContext::make({}, false, s, caller, 58).smallLogo());
  EXPECT_FALSE(ReceiptRenderContext::make({}, false, s, caller, 80).smallLogo());
  EXPECT_EQ(ReceiptRenderContext::make({}, false, s, caller, 58).charsPerLine(), 30);
}

// The paper's labels are its own table's, whatever the screens call the
// same keys.
TEST(ReceiptPdfContext, TheTranslatedLabelsAreTheReceiptsOwn)
{
  // The language belongs to one shared I18n instance, so it is put back at the end. The checks
  // between are EXPECT and not ASSERT, because an ASSERT would return early and leave the changed
  // language to the tests that follow.
  const QString before = I18n::instance().language();
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  // strings() reads the language current at the moment of the call, so it has to come after the
  // switch.
  const ReceiptStrings ar = InvoicePdfBuilder::strings();
  EXPECT_EQ(ar.phone, QStringLiteral("الهاتف"));
  EXPECT_EQ(ar.subtotal, QStringLiteral("الإجمالي الفرعي (قبل الضريبة)"));
  EXPECT_EQ(ar.discount, QStringLiteral("الخصم"));
  EXPECT_EQ(ar.customer, QStringLiteral("اسم العميل"));
  EXPECT_EQ(ar.quantity, QStringLiteral("الكمية"));
  EXPECT_EQ(ar.table, QStringLiteral("الترابيزة"));
  EXPECT_EQ(ar.thanks, QStringLiteral("شكرا لتسوقكم!"));
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  const ReceiptStrings en = InvoicePdfBuilder::strings();
  EXPECT_EQ(en.badger, QStringLiteral("Pager"));
  EXPECT_EQ(en.subtotal, QStringLiteral("Subtotal (Before Tax)"));
  EXPECT_EQ(en.deliveryAddress, QStringLiteral("Delivery address"));
  // A Spanish till's paper in its UI's labels, the screens' keys among them.
  I18n::instance().setCurrentLanguage(QStringLiteral("es"));
  const ReceiptStrings es = InvoicePdfBuilder::strings();
  EXPECT_EQ(es.phone, QStringLiteral("Teléfono"));
  EXPECT_EQ(es.subtotal, QStringLiteral("Subtotal (sin impuestos)"));
  EXPECT_EQ(es.table, QStringLiteral("Mesa"));
  EXPECT_EQ(es.thanks, QStringLiteral("¡Gracias por tu compra!"));
  I18n::instance().setCurrentLanguage(before);
}

TEST(ReceiptPdfContext, MoneyQuantitiesAndDates)
{
  // The currency decides the decimals: three for KWD and BHD, two for SAR, none for JPY and KRW.
  // The code is recognised in any case but printed as given, as "bhd" shows. A negative amount
  // that rounds to nothing keeps its sign, so -0.004 prints as -0.00.
  const struct {
    const char* amount;
    const char* currency;
    const char* want;
  } cases[] = {{"-12.5", "KWD", "-12.500 KWD"}, {"7", "JPY", "7 JPY"}, {"5", "SAR", "5.00 SAR"},
               {"-0.004", "SAR", "-0.00 SAR"},  {"3.14159", "bhd", "3.142 bhd"}, {"0", "KRW", "0 KRW"}};
  for (const auto& c : cases) {
    ReceiptRenderContext ctx;
    ctx.data.currency = QString::fromLatin1(c.currency);
    EXPECT_EQ(ctx.money(pdfDec(c.amount)), QString::fromLatin1(c.want));
  }
  // Whole quantities print without decimals, others with two.
  EXPECT_EQ(ReceiptPdfRenderer::formatQty(pdfDec("15")), QStringLiteral("15"));
  EXPECT_EQ(ReceiptPdfRenderer::formatQty(pdfDec("14.5")), QStringLiteral("14.50"));
  EXPECT_EQ(ReceiptPdfRenderer::formatDateTime(QDateTime(QDate(2026, 3, 1), QTime(9, 5))),
            QStringLiteral("01/03/2026  09:05"));
  // Blank text takes no line, and 31 letters at 30 a line take two. 500 letters would need 17
  // lines but are counted as 6, the cap for one text. A width of zero must not lead to a division
  // by zero, and 40 letters still give two lines.
  EXPECT_EQ(ReceiptPdfRenderer::wrapLines(QStringLiteral("   "), 30), 0);
  EXPECT_EQ(ReceiptPdfRenderer::wrapLines(QString(31, QLatin1Char('x')), 30), 2);
  EXPECT_EQ(ReceiptPdfRenderer::wrapLines(QString(500, QLatin1Char('x')), 30), 6);
  EXPECT_EQ(ReceiptPdfRenderer::wrapLines(QString(40, QLatin1Char('x')), 0), 2);
}

TEST(ReceiptPdfContext, HeightEstimateBounds)
{
  // Switches off sections that are on by default, so the estimate for an empty receipt comes close
  // to its lowest value, which must not fall under 160 points.
  ReceiptSettings bare;
  bare.footer.thanksOn = false;
  bare.brandingPrinted = false;
  bare.showTaxBreakdown = false;
  EXPECT_GE(ReceiptPdfRenderer::estimateHeightPoints(ReceiptRenderContext::make({}, false, bare, {}, 80)), 160);
  // 2000 lines go far beyond the limit, and the estimate must then be exactly kMaxHeight. What
  // does not fit is left to further pages.
  ReceiptData huge = sampleReceipt(false, 2000);
  EXPECT_DOUBLE_EQ(ReceiptPdfRenderer::estimateHeightPoints(ReceiptRenderContext::make(huge, false, bare, {}, 80)),
                   ReceiptPdfRenderer::kMaxHeight);
}

TEST(ReceiptPdfContext, WhichQrCodesPrint)
{
  // A country of SA, a tax number and a payload together make the e-invoice code the main one,
  // even though the template asks for a review link. The link then moves to the second code, which
  // is printed on 80 mm paper only.
  ReceiptData saudi;
  saudi.countryCode = QStringLiteral("SA");
  saudi.vatNumber = QStringLiteral("300000000000003");
  saudi.qrPayload = QStringLiteral("ZATCA");
  ReceiptSettings s;
  s.qrUrl = QStringLiteral("https://review.example/cafe");
  s.qrMode = ReceiptQrMode::review;
  const auto wide = ReceiptRenderContext::make(saudi, false, s, {}, 80);
  EXPECT_EQ(ReceiptPdfRenderer::qrPayload(wide), QStringLiteral("ZATCA"));
  EXPECT_EQ(ReceiptPdfRenderer::secondaryQr(wide), QStringLiteral("https://review.example/cafe"));
  EXPECT_EQ(ReceiptPdfRenderer::secondaryQr(ReceiptRenderContext::make(saudi, false, s, {}, 58)), std::nullopt);

  ReceiptData plain;
  plain.qrPayload = QStringLiteral("  ");
  // The order mode uses the receipt's own payload, which is blank here. The template's address
  // must not step in for it, so no code prints.
  s.qrMode = ReceiptQrMode::order;
  EXPECT_EQ(ReceiptPdfRenderer::qrPayload(ReceiptRenderContext::make(plain, false, s, {}, 80)), std::nullopt);
  s.qrMode = ReceiptQrMode::landing;
  // Landing is a link mode, so the template's address becomes the main code when there is no
  // e-invoice.
  EXPECT_EQ(ReceiptPdfRenderer::qrPayload(ReceiptRenderContext::make(plain, false, s, {}, 80)),
            QStringLiteral("https://review.example/cafe"));
  // Only https addresses are accepted by the template, so with plain http there is nothing left to
  // print.
  s.qrUrl = QStringLiteral("http://review.example/cafe");
  EXPECT_EQ(ReceiptPdfRenderer::qrPayload(ReceiptRenderContext::make(plain, false, s, {}, 80)), std::nullopt);
}

TEST(ReceiptPdfPages, ReceiptsLookAsKept)
{
  ASSERT_TRUE(ReceiptPdfRenderer::ensureFonts());
  // The 58 mm English receipt is drawn for an Arabic caller, so it also proves that the template's
  // language wins over the caller's labels.
  const struct {
    const char* name;
    bool arabicNames;
    bool callerArabic;
    const char* language;
    double mm;
  } cases[] = {
      {"receipt_ar_80.png", true, true, "store", 80},
      {"receipt_en_58.png", false, true, "en", 58},
      {"receipt_both_80.png", true, true, "both", 80},
      {"receipt_ar_58.png", true, true, "ar", 58},
  };
  for (const auto& c : cases) {
    // InvoicePdfBuilder::strings() follows the application's current language, and the "store" and
    // "ar" rows print these labels. Another test that left the language changed would therefore
    // alter the pictures.
    const QByteArray pdf = ReceiptPdfRenderer::render(sampleReceipt(c.arabicNames), c.callerArabic,
                                                      plainSettings(c.language), InvoicePdfBuilder::strings(), c.mm);
    const auto doc = vtest::loadPdf(pdf);
    ASSERT_TRUE(doc->ok) << c.name;
    // A short receipt must fit one page. If it does not, the message shows the first and last page
    // heights, which tells a slightly low estimate from a larger mistake.
    EXPECT_EQ(doc->doc->pageCount(), 1) << c.name << " " << doc->doc->pagePointSize(0).height() << " "
                                        << doc->doc->pagePointSize(doc->doc->pageCount() - 1).height();
    EXPECT_NEAR(doc->doc->pagePointSize(0).width(), c.mm * ReceiptPdfRenderer::kPointsPerMm, 1.0) << c.name;
    EXPECT_TRUE(vtest::compareShot(vtest::rasterisePdf(pdf), QString::fromLatin1(c.name))) << c.name;
  }
}

TEST(ReceiptPdfPages, SaudiReceiptCarriesBothCodes)
{
  ReceiptData d = sampleReceipt(true);
  d.countryCode = QStringLiteral("SA");
  d.buyerLines = {QStringLiteral("ACME Trading"), QStringLiteral("VAT: 310000000000003")};
  // The code is built from the receipt's own total and tax, so the paper and the code agree. 17:30
  // UTC is 20:30 at three hours east, the time printed on the sample.
  d.qrPayload = ZatcaQr::build(d.grandTotal, *d.storeName, QDateTime(QDate(2026, 3, 1), QTime(17, 30), Qt::UTC),
                               *d.vatNumber, d.vatAmount);
  d.eInvoiceNote = QStringLiteral("هتتبعت لـ ZATCA");
  ReceiptSettings s = plainSettings("store");
  // plainSettings turned the code off. Review mode with an https address is what brings the second
  // one onto the page.
  s.qrMode = ReceiptQrMode::review;
  s.qrUrl = QStringLiteral("https://review.example/velmora");
  s.qrCaptionAr = QStringLiteral("قيّمنا");
  const QByteArray pdf = ReceiptPdfRenderer::render(d, true, s, InvoicePdfBuilder::strings(), 80);
  const QImage shot = vtest::rasterisePdf(pdf);
  EXPECT_TRUE(vtest::compareShot(shot, QStringLiteral("receipt_sa_80.png")));

  const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
  // Skipped only after the picture was compared, so that check still counts on machines without
  // the tool.
  if (zbar.isEmpty()) GTEST_SKIP() << "zbarimg is not installed";
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("sa.png"));
  ASSERT_TRUE(shot.save(png));
  QProcess p;
  // --raw prints the bare content of each code without its type in front, one per line, which
  // allows a direct comparison with the payloads.
  p.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), png});
  ASSERT_TRUE(p.waitForFinished(30000));
  QStringList found = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The order in which the reader finds the codes is not part of the check, so both lists are
  // sorted. Equality then means exactly these two codes, with no third and none unreadable.
  found.sort();
  QStringList want{*d.qrPayload, *s.storeQrUrl()};
  want.sort();
  EXPECT_EQ(found, want);
}

TEST(ReceiptPdfPages, LongReceiptsCarryOnAndKeepTheirTotals)
{
  ReceiptData d = sampleReceipt(false, 400);
  const QByteArray pdf = ReceiptPdfRenderer::render(d, false, plainSettings("en"), ReceiptStrings::english(), 80);
  const auto doc = vtest::loadPdf(pdf);
  ASSERT_TRUE(doc->ok);
  const int pages = doc->doc->pageCount();
  ASSERT_GT(pages, 1);
  // Every page keeps the 80 mm width of about 226.77 points, not just the first.
  for (int i = 0; i < pages; ++i) EXPECT_NEAR(doc->doc->pagePointSize(i).width(), 226.77, 1.0);
  QString all;
  for (int i = 0; i < pages; ++i) all += doc->doc->getAllText(i).text();
  const QString last = doc->doc->getAllText(pages - 1).text();
  EXPECT_TRUE(last.contains(QStringLiteral("Total Due"))) << last.left(200).toStdString();
  // Only the currency matters to money(), so an otherwise empty context is enough to format the
  // total as the page does.
  ReceiptRenderContext priced;
  priced.data.currency = d.currency;
  EXPECT_TRUE(last.contains(priced.money(d.grandTotal)));
  // "Date cake" is the last of four repeating names, so 400 lines hold it 100 times. A smaller
  // count means a line lost at a page break, a larger one a line printed twice.
  EXPECT_EQ(all.count(QStringLiteral("Date cake")), 100);
}

// The widest amounts of a 2- and a 3-decimal currency on both papers, in
// both languages: every digit reaches the paper, and the quantity heading
// stays one word.
TEST(ReceiptPdfPages, AWideAmountIsSetSmallerNeverCut)
{
  for (const char* currency : {"SAR", "KWD"}) {
    for (const double mm : {58.0, 80.0}) {
      for (const bool arabic : {false, true}) {
        ReceiptData d = sampleReceipt(arabic, 2);
        d.currency = QString::fromLatin1(currency);
        d.lines[0].quantity = 1;
        // A six-digit price beside the nine-digit one in the next line, so the table has to cope
        // with both widths at once.
        d.lines[0].unitPrice = pdfDec("125236");
        d.lines[0].lineTotal = pdfDec("125236");
        d.lines[1].quantity = 99;
        d.lines[1].unitPrice = pdfDec("1246868.575");
        d.lines[1].lineTotal = pdfDec("123456789");
        const ReceiptStrings strings = arabic ? ReceiptStrings::arabic() : ReceiptStrings::english();
        const auto doc = vtest::loadPdf(ReceiptPdfRenderer::render(d, arabic, plainSettings(arabic ? "ar" : "en"), strings, mm));
        ASSERT_TRUE(doc->ok);
        const QString all = doc->text();
        ReceiptRenderContext priced;
        priced.data.currency = d.currency;
        const std::string where = std::string(currency) + " " + std::to_string(int(mm)) + (arabic ? " ar" : " en");
        // contains() needs the amount in one unbroken run, so an amount wrapped onto a second line
        // fails. The expected text comes from money() too, so decimals and rounding follow the
        // currency.
        for (const Decimal& amount : {pdfDec("123456789"), pdfDec("125236")})
          EXPECT_TRUE(all.contains(priced.money(amount))) << where << ": " << priced.money(amount).toStdString();
        // The unit price is looked for on the 80 mm paper only.
        if (mm == 80) { EXPECT_TRUE(all.contains(priced.money(pdfDec("1246868.575")))) << where << " unit price"; }
        // Looks for the heading whole: squeezed by the wide amounts, it must not be split over two
        // lines.
        EXPECT_TRUE(all.contains(strings.quantity)) << where << ": " << all.toStdString();
      }
    }
  }
}

// The grand total's label stays one line beside its amount on both papers,
// in both languages, for an everyday amount and a wide one: it is set
// smaller in the room the amount leaves, never broken a letter or two a line.
TEST(ReceiptPdfPages, TheGrandTotalLabelKeepsToOneLineBesideItsAmount)
{
  for (const char* total : {"57.50", "1234567.89"}) {
    for (const double mm : {58.0, 80.0}) {
      for (const bool arabic : {false, true}) {
        const ReceiptStrings strings = arabic ? ReceiptStrings::arabic() : ReceiptStrings::english();
        ReceiptData d = sampleReceipt(arabic, 2);
        d.grandTotal = pdfDec(total);
        const auto doc = vtest::loadPdf(ReceiptPdfRenderer::render(d, arabic, plainSettings(arabic ? "ar" : "en"), strings, mm));
        ASSERT_TRUE(doc->ok);
        // Kept with its line breaks, unlike the kitchen ticket's text, because the breaks are what
        // this test examines.
        const QString all = doc->text();
        ReceiptRenderContext priced;
        priced.data.currency = d.currency;
        const std::string where = std::string(total) + " " + std::to_string(int(mm)) + (arabic ? " ar" : " en");
        // The amount's line holds every word of the label, each whole.
        const QString money = priced.money(d.grandTotal);
        // Finds the line holding the grand total; if several do, the last one is kept.
        QString line;
        for (const QString& l : all.split(u'\n'))
          if (l.contains(money)) line = l;
        // Without this, a missing amount would show up below as missing label words and point to
        // the wrong cause.
        ASSERT_FALSE(line.isEmpty()) << where << ": " << all.toStdString();
        // Compared word by word, so the order in which right-to-left text is read back does not
        // matter.
        for (const QString& word : strings.totalDue.split(u' ', Qt::SkipEmptyParts))
          EXPECT_TRUE(line.contains(word)) << where << ": " << line.toStdString();
      }
    }
  }
}

TEST(ReceiptPdfPages, TheBrandingLineNamesTheReceiptsSite)
{
  ReceiptData d = sampleReceipt(false, 1);
  // Replaces the sample's own address, so the checks below can tell a name taken from the receipt
  // from one fixed in the renderer. The scheme must not reach the paper.
  d.productSite = QStringLiteral("https://shopone.example/");
  // (The line reads right to left, so the text comes back by its parts.)
  const QString named = vtest::loadPdf(ReceiptPdfRenderer::render(d, false, plainSettings("en"), ReceiptStrings::english(), 80))->text();
  EXPECT_TRUE(named.contains(QStringLiteral("shopone"))) << named.toStdString();
  EXPECT_FALSE(named.contains(QStringLiteral("https://")));
  EXPECT_FALSE(named.contains(QStringLiteral("velmora.example")));
  d.productSite.clear();
  const QString none = vtest::loadPdf(ReceiptPdfRenderer::render(d, false, plainSettings("en"), ReceiptStrings::english(), 80))->text();
  // No other field of this receipt contains ".example", so finding it would mean a site printed
  // although none was given.
  EXPECT_FALSE(none.contains(QStringLiteral(".example")));
}

TEST(ReceiptPdfPages, BadLogoAndEmptyCartStillPrint)
{
  ReceiptData d;
  d.logoBytes = QByteArray("not an image at all");
  d.currency = QStringLiteral("SAR");
  // Goes through build() and waits for its result, while the other receipt page tests here call
  // render() directly.
  const QByteArray pdf = vtest::resultOf(
      [d] { return ReceiptPdfRenderer::build(d, false, ReceiptSettings{}, ReceiptStrings::english(), 80); });
  const auto doc = vtest::loadPdf(pdf);
  ASSERT_TRUE(doc->ok);
  EXPECT_EQ(doc->doc->pageCount(), 1);
  // Without lines and with a logo that cannot be decoded, the page still has to reach its totals.
  EXPECT_TRUE(doc->doc->getAllText(0).text().contains(QStringLiteral("Total Due")));
}

TEST(ZReportPdf, HeightFollowsTheRows)
{
  std::vector<ZReportPdfRenderer::Row> rows;
  // A row without a value and, further down, one with an empty value. Both take up height like any
  // other: 1 + 8 + 1 = 10 rows.
  rows.push_back({QStringLiteral("Sales"), std::nullopt});
  for (int i = 0; i < 8; ++i) rows.push_back({QStringLiteral("Line %1").arg(i), QStringLiteral("%1.00 SAR").arg(i)});
  rows.push_back({QStringLiteral("Empty value"), QString()});
  const QByteArray ten = vtest::resultOf([rows] {
    return ZReportPdfRenderer::build(false, rows, QStringLiteral("Velmora Cafe"), QStringLiteral("Z report"),
                                      QStringLiteral("Shift 12"));
  });
  const auto doc = vtest::loadPdf(ten);
  ASSERT_TRUE(doc->ok);
  // Fits 130 points for a report without rows, checked below, plus 16 for each of the ten: 130 +
  // 160 = 290.
  EXPECT_NEAR(doc->doc->pagePointSize(0).height(), 290, 0.5);
  EXPECT_NEAR(doc->doc->pagePointSize(0).width(), 226.77, 1.0);
  EXPECT_EQ(doc->doc->pageCount(), 1);
  // No store name and no subtitle either, yet the height does not drop below 130 points.
  const QByteArray none = ZReportPdfRenderer::render(true, {}, std::nullopt, QStringLiteral("تقرير"), std::nullopt);
  const auto empty = vtest::loadPdf(none);
  ASSERT_TRUE(empty->ok);
  EXPECT_NEAR(empty->doc->pagePointSize(0).height(), 130, 0.5);
}

}  // namespace

}  // namespace vel
