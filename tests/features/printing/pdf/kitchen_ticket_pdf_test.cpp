// The kitchen ticket page: what the ticket says (header by printer role,
// weighed lines, allergy banner and line marks, notes), the page's size by
// its content, and Arabic and English tickets compared with kept pictures.
#include "features/printing/services/kitchen_ticket_print_service.h"

#include <QtPdf/QPdfDocument>
#include <gtest/gtest.h>

#include <memory>

#include "core/time/clock.h"
#include "features/printing/services/receipt_pdf_renderer.h"
#include "pdf_pages.h"
#include "test_support.h"

namespace vel {

namespace {

KitchenTicketLine ticketLine(int qty, const char* name, const char* note = "", QStringList allergens = {})
{
  KitchenTicketLine l;
  l.quantity = qty;
  l.name = QString::fromUtf8(name);
  l.note = QString::fromUtf8(note);
  l.allergens = std::move(allergens);
  return l;
}

// One line of each kind: a burger with options, a note and two allergens, a weighed cheese, and a
// plain tea. The text checks and the kept pictures both rest on this ticket, so a change here
// touches both.
KitchenTicketPage ticketSample(bool arabic)
{
  KitchenTicketPage p;
  p.arabic = arabic;
  p.paperMm = 80;
  p.label = QStringLiteral("042");
  p.orderType = arabic ? QString::fromUtf8("محلي") : QStringLiteral("Dine In");
  p.infoLines = {arabic ? QString::fromUtf8("ترابيزة: 7") : QStringLiteral("Table: 7")};
  KitchenTicketLine burger = ticketLine(2, arabic ? "برجر" : "Burger", arabic ? "بدون بصل" : "no onion",
                                        {QStringLiteral("gluten"), QStringLiteral("sesame")});
  burger.options = arabic ? QString::fromUtf8("جبنة زيادة") : QStringLiteral("extra cheese");
  KitchenTicketLine cheese = ticketLine(1, arabic ? "جبنة" : "Cheese");
  // The weight is in the unit's place beside it only for display: 0.25 with unit G prints as
  // "0.250 g", without conversion.
  cheese.weight = 0.25;
  cheese.unit = QStringLiteral("G");
  p.lines = {burger, cheese, ticketLine(3, arabic ? "شاي" : "Tea")};
  p.note = arabic ? QString::fromUtf8("بسرعة") : QStringLiteral("quickly");
  return p;
}

}  // namespace

TEST(KitchenTicketLines, WeighedNamesAndUnits)
{
  // Weights print with three decimals. Units are matched trimmed and in any case, and a missing or
  // unlisted one prints as kg. A weight of zero is treated like no weight, so the name stands
  // alone and the unit is ignored.
  struct Case {
    std::optional<double> weight;
    std::optional<QString> unit;
    bool arabic;
    const char* shown;
  } cases[] = {
      {0.25, QStringLiteral("G"), false, "Cheese · 0.250 g"},
      {0.25, QStringLiteral(" G "), true, "Cheese · 0.250 جم"},
      {1.5, QStringLiteral("lb"), true, "Cheese · 1.500 رطل"},
      {1.5, QStringLiteral("KG"), false, "Cheese · 1.500 kg"},
      {1.5, std::nullopt, false, "Cheese · 1.500 kg"},
      {1.5, QStringLiteral("oz"), true, "Cheese · 1.500 كجم"},
      {0.0, QStringLiteral("g"), false, "Cheese"},
      {std::nullopt, QStringLiteral("g"), false, "Cheese"},
  };
  for (const Case& c : cases) {
    KitchenTicketLine l = ticketLine(1, "Cheese");
    l.weight = c.weight;
    l.unit = c.unit;
    EXPECT_EQ(l.displayName(c.arabic), QString::fromUtf8(c.shown)) << c.shown;
  }
}

TEST(KitchenTicketPages, AllergyBannerFromCodesOrNotes)
{
  KitchenTicketPage p = ticketSample(false);
  // Both codes come from the burger line. The banner prints their names, not the codes, joined by
  // a middle dot.
  EXPECT_EQ(KitchenTicketPrintService::allergyWarning(p), QString::fromUtf8("ALLERGY: Gluten · Sesame"));
  // Codes outside the list print nothing of their own.
  p.lines = {ticketLine(1, "Soup", "", {QStringLiteral("kiwi")})};
  // The sample's note is cleared so that the unknown code is the only thing left that could raise
  // a banner.
  p.note.clear();
  EXPECT_FALSE(KitchenTicketPrintService::allergyWarning(p).has_value());
  // A note of the order or of a line that mentions an allergy, in any case.
  p.note = QStringLiteral("Guest has an ALLERGY to nuts");
  // With no known code to name, the banner can only send the cook to the note.
  EXPECT_EQ(KitchenTicketPrintService::allergyWarning(p), QString::fromUtf8("ALLERGY — read the note"));
  p.note.clear();
  // "Allergic" must match too, although it does not contain the whole word "allergy". The order's
  // note is empty here, so the hit comes from the line.
  p.lines = {ticketLine(1, "Soup", "Allergic")};
  p.arabic = true;
  EXPECT_EQ(KitchenTicketPrintService::allergyWarning(p), QString::fromUtf8("حساسية — اقرا الملاحظة"));
}

TEST(KitchenTicketPages, HeightFollowsTheContent)
{
  KitchenTicketPage p;
  // 140 points is the height of a ticket without lines. The single plain line below adds 46 and
  // makes 186.
  EXPECT_DOUBLE_EQ(KitchenTicketPrintService::pageHeight(p), 140);
  p.lines = {ticketLine(1, "Tea")};
  EXPECT_DOUBLE_EQ(KitchenTicketPrintService::pageHeight(p), 186);
  // Banner 60, a second line 46 with its allergens 22 and options 22, an
  // info line 22, both notes 50 each.
  KitchenTicketLine second = ticketLine(1, "Bun", "", {QStringLiteral("gluten")});
  // The outer spaces do not matter for the height: options with text in them add their 22 points
  // once.
  second.options = QStringLiteral(" seeds ");
  p.lines.push_back(second);
  p.infoLines = {QStringLiteral("Table: 3")};
  p.note = QStringLiteral("x");
  p.deliveryNote = QStringLiteral("y");
  // The sum is 458. Each part adds a fixed amount, so a new block on the ticket needs its own
  // share in pageHeight, or the content outgrows the page.
  EXPECT_DOUBLE_EQ(KitchenTicketPrintService::pageHeight(p), 186 + 60 + 46 + 22 + 22 + 22 + 50 + 50);
}

TEST(KitchenTicketPages, WhatTheTicketSays)
{
  // The ticket prints the clock's time, expected below as 07:05. It is given as local time so that
  // the result does not depend on the machine's time zone.
  FakeClock clock(QDateTime(QDate(2026, 3, 4), QTime(7, 5), Qt::LocalTime));
  ASSERT_TRUE(ReceiptPdfRenderer::ensureFonts());
  KitchenTicketPage p = ticketSample(false);
  p.deliveryNote = QStringLiteral("ring twice");
  const auto pdf = vtest::loadPdf(KitchenTicketPrintService::render(p));
  ASSERT_TRUE(pdf->ok);
  ASSERT_EQ(pdf->doc->pageCount(), 1);
  const QSizeF size = pdf->doc->pagePointSize(0);
  // Millimetres to points: 80 * 72 / 25.4 is about 226.77.
  EXPECT_NEAR(size.width(), 80 * 72 / 25.4, 0.5);
  // Ties the estimate to the result: the page of the finished PDF has to be as high as pageHeight
  // says.
  EXPECT_NEAR(size.height(), KitchenTicketPrintService::pageHeight(p), 0.5);
  EXPECT_EQ(pdf->doc->metaData(QPdfDocument::MetaDataField::Title).toString(), QStringLiteral("Kitchen 042"));
  // simplified() turns line breaks and runs of spaces into single spaces, so a phrase is still
  // found when it wraps on the paper.
  const QString text = pdf->text().simplified();
  for (const char* expected : {"Kitchen ticket · printed on paper", "#042", "Dine In · 07:05", "Table: 7",
                               "!! ALLERGY: Gluten · Sesame !!", "!! Burger", "Allergy: Gluten · Sesame",
                               "+ extra cheese", "» no onion", "Cheese · 0.250 g", "Order note: quickly",
                               "Delivery note: ring twice"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
  // The mark belongs to lines with allergens of their own. A banner on the ticket must not mark
  // every line.
  EXPECT_FALSE(text.contains(QStringLiteral("!! Tea")));

  // The bar header for a bar printer; a header of the caller's over both.
  p.bar = true;
  EXPECT_TRUE(vtest::loadPdf(KitchenTicketPrintService::render(p))->text().contains(QString::fromUtf8("Bar ticket · printed on paper")));
  // bar is still true here, so the caller's header has to win over the one chosen by the printer's
  // role.
  p.header = QStringLiteral("Kitchen ticket · add-on");
  const QString addOn = vtest::loadPdf(KitchenTicketPrintService::render(p))->text();
  EXPECT_TRUE(addOn.contains(QString::fromUtf8("Kitchen ticket · add-on")));
  EXPECT_FALSE(addOn.contains(QStringLiteral("Bar ticket")));
}

TEST(KitchenTicketPages, TicketsLookAsKept)
{
  // The time is part of the picture, so a running clock would make each comparison differ.
  FakeClock clock(QDateTime(QDate(2026, 3, 4), QTime(12, 30), Qt::LocalTime));
  ASSERT_TRUE(ReceiptPdfRenderer::ensureFonts());
  struct Case {
    bool arabic;
    double mm;
    const char* name;
  } cases[] = {{false, 80, "kitchen_en_80.png"}, {true, 80, "kitchen_ar_80.png"}, {true, 58, "kitchen_ar_58.png"}};
  for (const Case& c : cases) {
    KitchenTicketPage p = ticketSample(c.arabic);
    p.paperMm = c.mm;
    const QImage shot = vtest::rasterisePdf(KitchenTicketPrintService::render(p));
    // rasterisePdf gives a null image when the PDF does not load or has no page. Stopping here
    // keeps that apart from a picture that merely looks different.
    ASSERT_FALSE(shot.isNull()) << c.name;
    EXPECT_TRUE(vtest::compareShot(shot, QString::fromLatin1(c.name))) << c.name;
  }
}

}  // namespace vel
