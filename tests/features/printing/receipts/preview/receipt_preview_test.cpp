// The receipt preview: a receipt's PDF becomes its pages as pictures on
// white (QtPdf leaves uncovered paper transparent); the dialog lists them,
// draws them beside its kept picture and closes through its "Close" button;
// a PDF that cannot be read shows nothing.
#include "features/printing/receipts/preview/receipt_preview.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoroTask>
#include <QtCore/QBuffer>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QTest>

#include "core/i18n/app_i18n.h"
#include "features/printing/models/receipt_data.h"
#include "features/printing/models/receipt_settings.h"
#include "features/printing/models/receipt_strings.h"
#include "features/printing/services/receipt_pdf_renderer.h"
#include "qml_view_host.h"
#include "test_support.h"

namespace vel {
namespace {

// A fixed two-line English receipt on 80 mm paper.
QByteArray previewReceiptPdf()
{
  ReceiptData d;
  d.storeName = QStringLiteral("Velmora Cafe");
  d.branchName = QStringLiteral("Zamalek");
  d.orderNo = QStringLiteral("57");
  d.orderTypeLabel = QStringLiteral("Take Away");
  // The sale time is fixed because the rendered receipt is compared with a kept picture; the
  // current time would change the print on each run.
  d.dateTime = QDateTime(QDate(2026, 12, 16), QTime(21, 0));
  d.currency = QStringLiteral("EGP");
  ReceiptLine tea;
  tea.name = QStringLiteral("Mint tea");
  tea.quantity = 2;
  tea.unitPrice = Decimal(15);
  // Totals are filled in by hand and have to agree with one another: 2 x 15 = 30, and 30 + 45 = 75
  // below.
  tea.lineTotal = Decimal(30);
  ReceiptLine cake;
  cake.name = QStringLiteral("Date cake");
  cake.quantity = 1;
  cake.unitPrice = Decimal(45);
  cake.lineTotal = Decimal(45);
  d.lines = {tea, cake};
  d.subtotal = Decimal(75);
  d.grandTotal = Decimal(75);
  d.paymentMethod = QStringLiteral("Credit Card");
  ReceiptSettings s;
  s.language = QStringLiteral("en");
  s.qrMode = ReceiptQrMode::none;
  return ReceiptPdfRenderer::render(d, false, s, ReceiptStrings::english(), 80);
}

// Two pages with nothing drawn on the second but a dot in its middle.
QByteArray previewTwoPagePdf()
{
  QByteArray out;
  QBuffer sink(&out);
  sink.open(QIODevice::WriteOnly);
  QPdfWriter writer(&sink);
  // At 72 dots per inch a painter unit is one point, so the page is about 227 by 170 units. The
  // square drawn at (100, 70) on the second page therefore lies near its middle, well away from
  // the corners that are tested for white.
  writer.setResolution(72);
  writer.setPageSize(QPageSize(QSizeF(80, 60), QPageSize::Millimeter));
  QPainter p(&writer);
  p.fillRect(QRectF(20, 20, 60, 20), Qt::black);
  writer.newPage();
  p.fillRect(QRectF(100, 70, 10, 10), Qt::black);
  // A PDF's closing tables are written when painting ends, so this has to come before the bytes
  // are returned.
  p.end();
  return out;
}

// qRgb gives full opacity, so a transparent pixel does not match even if its colour is white. That
// is how paper left uncovered would be caught.
bool previewCornersWhite(const QImage& page)
{
  for (const QPoint at : {QPoint(0, 0), QPoint(page.width() - 1, 0), QPoint(0, page.height() - 1),
                          QPoint(page.width() - 1, page.height() - 1)})
    if (page.pixel(at) != qRgb(255, 255, 255)) return false;
  return true;
}

// Ink is a pixel with a grey value below 100 of 255; faint smoothing at the edge of a shape does
// not count.
bool previewHasInk(const QImage& page)
{
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 100) return true;
  return false;
}

TEST(ReceiptPreviewPages, EachPageIsDrawnOnWhiteAtTheAskedResolution)
{
  const std::vector<QImage> pages = receiptPreviewPages(previewTwoPagePdf(), 144);
  ASSERT_EQ(pages.size(), 2u);
  for (const QImage& page : pages) {
    // 80 mm at 144 dots per inch is 80 / 25.4 x 144, about 453.5 pixels, and 60 mm is about 340.2.
    // The 2 pixel tolerance leaves room for rounding.
    EXPECT_NEAR(page.width(), 80 / 25.4 * 144, 2);
    EXPECT_NEAR(page.height(), 60 / 25.4 * 144, 2);
    EXPECT_FALSE(page.hasAlphaChannel());
    EXPECT_TRUE(previewCornersWhite(page));
    EXPECT_TRUE(previewHasInk(page));
  }
  // The receipt itself: one page, with its print on white paper.
  const std::vector<QImage> receipt = receiptPreviewPages(previewReceiptPdf(), 144);
  ASSERT_EQ(receipt.size(), 1u);
  EXPECT_TRUE(previewCornersWhite(receipt[0]));
  EXPECT_TRUE(previewHasInk(receipt[0]));

  // Three ways to be unreadable: no bytes, plain text, and a real PDF cut after 200 bytes. All
  // must throw rather than return an empty list; the size printed on failure (0, 9 or 200) tells
  // which one it was.
  for (const QByteArray& broken : {QByteArray(), QByteArray("not a pdf"), previewReceiptPdf().left(200)})
    EXPECT_THROW(receiptPreviewPages(broken, 144), ReceiptPreviewError) << broken.size();
}

TEST(ReceiptPreviewHost, ShowsThePagesUntilClosedAndShowsNothingForABrokenPdf)
{
  ReceiptPreviewHost host;
  // The error arrives through the finished task, not through the call itself, so the test waits
  // for done before it looks at it.
  auto broken = vtest::start([&] { return host.show(QByteArray("not a pdf")); });
  ASSERT_TRUE(vtest::waitUntil([&] { return broken->done; }));
  EXPECT_TRUE(broken->errorAs<ReceiptPreviewError>());
  EXPECT_FALSE(host.current());

  auto shown = vtest::start([&] { return host.show(previewTwoPagePdf()); });
  ASSERT_TRUE(vtest::waitUntil([&] { return host.current() != nullptr; }));
  ReceiptPreviewState* preview = host.current();
  // The tester checks the model's contract now and again on its change signals; in Fatal mode a
  // breach aborts the run.
  QAbstractItemModelTester tester(preview->pages(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(preview->pages()->rowCount(), 2);
  const QModelIndex first = preview->pages()->index(0, 0);
  const QHash<int, QByteArray> roles = preview->pages()->roleNames();
  // The role number is looked up by the name that QML uses. For a name that does not exist key()
  // returns 0, not an error.
  const int imageRole = roles.key("pageImage");
  EXPECT_FALSE(first.data(imageRole).value<QImage>().isNull());
  EXPECT_EQ(first.data(roles.key("pageWidth")).toInt(), preview->pageRows()[0].image.width());
  EXPECT_FALSE(shown->done) << "the preview stays until closed";

  // A second preview replaces the first.
  auto second = vtest::start([&] { return host.show(previewTwoPagePdf()); });
  ASSERT_TRUE(vtest::waitUntil([&] { return shown->done; }));
  // Here preview serves as an address to compare with and is not dereferenced, since the first
  // state may be gone once its task has finished.
  ASSERT_TRUE(vtest::waitUntil([&] { return host.current() && host.current() != preview; }));
  host.current()->close();
  ASSERT_TRUE(vtest::waitUntil([&] { return second->done && !host.current(); }));
}

class ReceiptPreviewDialogView : public ::testing::TestWithParam<const char*> {
 protected:
  // The language outlives a test, so the Arabic run has to put English back for the tests after
  // it.
  void TearDown() override { I18n::instance().setCurrentLanguage("en"); }
};

// In Arabic the dialog is mirrored: "Close" sits at the left end.
TEST_P(ReceiptPreviewDialogView, ShowsTheReceiptsPagesBesideItsReferenceAndClosesOnClose)
{
  const QString lang = QString::fromLatin1(GetParam());
  // This changes the dialog alone: the receipt inside is rendered with English settings in both
  // runs.
  I18n::instance().setCurrentLanguage(GetParam());
  ReceiptPreviewHost host;
  auto shown = vtest::start([&] { return host.show(previewReceiptPdf()); });
  ASSERT_TRUE(vtest::waitUntil([&] { return host.current() != nullptr; }));
  ReceiptPreviewState* preview = host.current();
  QString why;
  // The dialog's binding names shownPreview, so the context property has to exist before the QML
  // is created; hence the beforeCreate hook.
  auto view = vtest::showQml("import QtQuick\nimport Velmora\nItem { ReceiptPreviewDialog { preview: shownPreview } }",
                             {.size = {800, 640},
                              .beforeCreate =
                                  [preview](QQuickView& v) {
                                    v.rootContext()->setContextProperty(QStringLiteral("shownPreview"), preview);
                                  }},
                             &why);
  ASSERT_TRUE(view) << why.toStdString();
  QQuickItem* dialog = nullptr;
  // Being found is not enough: the sizes below mean something only once the dialog is visible and
  // laid out.
  ASSERT_TRUE(vtest::waitUntil([&] {
    dialog = vtest::findItem(view->contentItem(), QStringLiteral("receipt-preview"));
    return dialog && dialog->width() > 0 && dialog->isVisible();
  }));
  // Three quarters of the window wide, 85 % of its height.
  QQuickItem* popupItem = dialog->parentItem();
  ASSERT_TRUE(popupItem);
  // In the 800 x 640 window that is 0.75 x 800 = 600 and 0.85 x 640 = 544.
  EXPECT_NEAR(popupItem->width(), 600, 1);
  EXPECT_NEAR(popupItem->height(), 544, 1);
  QQuickItem* page = vtest::findItem(dialog, QStringLiteral("receipt-preview-page-0"));
  ASSERT_TRUE(page);
  EXPECT_GT(page->height(), 0);
  const QImage image = page->property("image").value<QImage>();
  EXPECT_FALSE(image.isNull());
  EXPECT_TRUE(previewCornersWhite(image));

  // A grab taken while the dialog is still opening would differ from run to run, so the animations
  // must finish before the compare.
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), QStringLiteral("receipt_preview_%1.png").arg(lang)));

  QQuickItem* close = vtest::findItem(dialog, QStringLiteral("receipt-preview-close"));
  ASSERT_TRUE(close);
  const qreal closeX = close->mapToScene(QPointF(0, 0)).x();
  // 400 is the middle of the 800 wide window, so the test fixes the side of the button but not its
  // exact place.
  if (lang == u"ar") EXPECT_LT(closeX, 400);
  else EXPECT_GT(closeX, 400);
  const QPointF c = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
  // The click goes through the window at the button's centre, so something lying over the button
  // would make the test fail. Closing is what lets the pending show() task finish.
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, c.toPoint());
  ASSERT_TRUE(vtest::waitUntil([&] { return shown->done; }));
  EXPECT_FALSE(host.current());
}

// The parameter itself names the run, so a failure reads "en" or "ar" instead of an index.
INSTANTIATE_TEST_SUITE_P(Languages, ReceiptPreviewDialogView, ::testing::Values("en", "ar"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace vel
