/*
 * Turns receipt data, settings and a paper width into the bytes of a PDF.
 * ReceiptPdfRenderer::build checks the fonts, runs render on a worker thread and renders once more
 * itself if that brings no bytes. render resolves language, strings and font scale into one
 * ReceiptRenderContext, estimates a page height from it, and lets ReceiptPage append the blocks
 * from top to bottom. Estimate and drawing read the same context but are separate code, so a
 * section added or resized in one needs the same change in the other.
 */
#include "features/printing/services/receipt_pdf_renderer.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QBuffer>
#include <QtCore/QFuture>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextLayout>
#include <QCoroFuture>
#include <QCoroTask>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/qr/qr_code.h"
#include "core/theme/app_tokens.h"
#include "features/printing/models/receipt_legal_policy.h"
#include "features/printing/services/receipt_pdf_blocks.h"

namespace vel {

namespace {

const QColor kReceiptDarkGrey(66, 66, 66);
const QColor kReceiptMidGrey(97, 97, 97);
const QColor kReceiptLightGrey(158, 158, 158);

// Holds two references and owns nothing, so the context and the page must outlive it; render
// creates one inside the page callback and drops it there. Each method appends blocks at the
// current end of the page, which makes the order of calls the order on paper.
struct ReceiptPage {
  const ReceiptRenderContext& c;
  receiptpdf::Page& page;

  // Sizes are passed in unscaled and multiplied by the font scale here, so a caller must not scale
  // them first. A minFitSize set afterwards is not scaled: at scale 1.2 a text of 8.5 becomes 10.2
  // points while its floor of 7 stays 7.
  receiptpdf::TextSpec text(const QString& s, double size, bool bold = false, QColor color = Qt::black) const {
    receiptpdf::TextSpec t;
    t.text = s;
    t.size = size * c.fontScale;
    t.bold = bold;
    t.color = color;
    return t;
  }
  bool wide() const { return c.widePaper(); }
  // TextSpec alignment is absolute, so mirroring for Arabic has to happen here: start is right and
  // end is left on an Arabic receipt.
  Qt::Alignment start() const { return c.arabic ? Qt::AlignRight : Qt::AlignLeft; }
  Qt::Alignment end() const { return c.arabic ? Qt::AlignLeft : Qt::AlignRight; }
  // Numbers and codes inside an Arabic line keep their own order.
  QString iso(const QString& s) const {
    // U+2066 opens a left-to-right isolate and U+2069 closes it. The two must stay paired, or the
    // rest of the line would be ordered as part of the isolate.
    return c.arabic ? QString(QChar(0x2066) + s + QChar(0x2069)) : s;
  }

  void gap(double h) { page.add(receiptpdf::Block::gap(h)); }
  void rule(double weight = 0.8) { page.add(receiptpdf::Block::rule(weight)); }

  // Takes the spec by value because it overwrites alignment, line limit and direction; whatever
  // the caller set in those three fields is lost.
  void centred(receiptpdf::TextSpec t, int maxLines = 2, bool ltr = false) {
    t.align = Qt::AlignHCenter;
    t.maxLines = maxLines;
    t.ltr = ltr;
    page.add(page.textBlock(t));
  }

  // Draws a grey label with a bold value at the far side, at most three lines long. With ltrValue
  // the value is isolated as well as laid out left to right, for dates, phone numbers and codes.
  // An empty label is allowed and leaves just the value, as the further buyer lines do.
  void metaRow(const QString& label, const QString& value, bool ltrValue = false) {
    receiptpdf::TextSpec l = text(label, 8.5, false, kReceiptDarkGrey);
    receiptpdf::TextSpec v = text(ltrValue ? iso(value) : value, 8.5, true);
    v.align = end();
    v.maxLines = 3;
    v.ltr = ltrValue;
    page.add(page.labelValue(l, v, 6, 2));
  }

  // Without an amount the row is the label alone, which is how the item count is printed. Zero is
  // still an amount and prints, so callers that want zero hidden test for it first.
  void amountRow(const QString& label, const std::optional<Decimal>& amount, bool muted = false) {
    receiptpdf::TextSpec l = muted ? text(label, 8, false, kReceiptMidGrey) : text(label, 9.5);
    std::optional<receiptpdf::TextSpec> a;
    if (amount) a = amountText(*amount, 9.5);
    page.add(page.spread(l, a, 2));
  }

  // Left to right keeps the minus sign, digits and currency code in that order on an Arabic page.
  // The text is held to one line; callers that place it in a narrow column also set minFitSize, so
  // that it shrinks instead.
  receiptpdf::TextSpec amountText(const Decimal& amount, double size, bool bold = false) const {
    receiptpdf::TextSpec t = text(c.money(amount), size, bold);
    t.ltr = true;
    t.align = end();
    t.maxLines = 1;
    return t;
  }

  // Expects at least one of the two flags to be set, which build checks; with neither, the box
  // would be drawn around an empty text. With both, the two labels share one line.
  void stampRow() {
    QStringList parts;
    if (c.data.isReprint) parts << c.strings.reprint;
    if (c.data.isOffline) parts << c.strings.offlineOrder;
    receiptpdf::TextSpec t = text(parts.join(QStringLiteral("  •  ")), 9, true);
    t.align = Qt::AlignHCenter;
    page.add(page.centredBox(t, 0.8, 8, 2));
    gap(6);
  }

  void brand() {
    const ReceiptData& d = c.data;
    const ReceiptSettings& s = c.settings;
    if (s.showLogo && d.logoBytes && !d.logoBytes->isEmpty()) {
      // Bytes that do not decode give a null image. The logo and the gap below it are then both
      // left out, and the receipt goes on with the store name.
      const QImage img = QImage::fromData(*d.logoBytes);
      if (!img.isNull()) {
        // These are upper bounds in points for the logo, not its final size. A small logo gets 120
        // by 46 on wide paper and 100 by 40 on narrow; otherwise it is 170 by 62 on both.
        const double mw = c.smallLogo() ? (wide() ? 120 : 100) : 170;
        const double mh = c.smallLogo() ? (wide() ? 46 : 40) : 62;
        page.add(receiptpdf::Block::image(img, mw, mh));
        gap(6);
      }
    }
    const QString name = d.storeName.value_or(QString()).trimmed();
    // A store name that is not blank prints whatever showStoreName says. The setting just picks
    // the size: 15 or 13 points when on, 9 when off.
    if (!name.isEmpty()) centred(text(name, s.showStoreName ? (wide() ? 15 : 13) : 9, true));
    // True when the setting is on and the value holds more than spaces. The dereferences in the
    // branches below rely on this check.
    const auto shown = [](bool on, const std::optional<QString>& v) { return on && v && !v->trimmed().isEmpty(); };
    if (shown(s.showBranchName, d.branchName)) {
      gap(2);
      centred(text(d.branchName->trimmed(), 9.5), 2);
    }
    if (shown(s.showAddress, d.address)) {
      gap(2);
      centred(text(d.address->trimmed(), 8), 2);
    }
    if (shown(s.showPhone, d.phone)) {
      gap(2);
      // Left to right, so that a leading plus sign stays in front of the digits on an Arabic page.
      centred(text(d.phone->trimmed(), 8), 1, true);
    }
    if (shown(s.showTaxNumber, d.vatNumber)) {
      gap(2);
      centred(text(c.strings.vatNo + QStringLiteral(": ") + iso(d.vatNumber->trimmed()), 8));
    }
    if (shown(s.showCrNumber, d.crNumber)) {
      gap(2);
      centred(text(c.strings.crNo + QStringLiteral(": ") + iso(d.crNumber->trimmed()), 8));
    }
    for (const QString& line : ReceiptSettings::slotLines(s.headerNoteAr, s.headerNoteEn, c.bilingual, c.arabic)) {
      gap(3);
      centred(text(line, 8.5), 2);
    }
    gap(6);
  }

  void invoiceTitle() {
    QString ar = c.settings.invoiceTitleAr.trimmed();
    QString en = c.settings.invoiceTitleEn.trimmed();
    // With buyer lines, a Saudi country code and a VAT number present, both configured titles give
    // way to the tax invoice titles. Just the local copies change, and all three conditions are
    // needed.
    if (!c.data.buyerLines.isEmpty() && ReceiptLegalPolicy::isSaudi(c.data.countryCode) &&
        ReceiptLegalPolicy::hasVatNumber(c.data.vatNumber)) {
      ar = QStringLiteral("فاتورة ضريبية");
      en = QStringLiteral("Tax Invoice");
    }
    QString primary = c.arabic ? ar : en;
    QString secondary = c.arabic ? en : ar;
    // A title missing in the receipt's language is replaced by the other one, then by the built-in
    // string. If an Arabic receipt has just the English title "Invoice", the swap makes that the
    // primary and leaves the secondary empty, so one line prints.
    if (primary.isEmpty()) std::swap(primary, secondary);
    if (primary.isEmpty()) primary = c.strings.invoiceTitle;
    centred(text(primary, 11, true), 2);
    if (!secondary.isEmpty() && secondary != primary) {
      gap(1);
      receiptpdf::TextSpec t = text(secondary, 8, false, kReceiptMidGrey);
      t.align = Qt::AlignHCenter;
      t.maxLines = 2;
      // A secondary title survives to this point only when no swap took place, so it is in the
      // other language and needs the direction opposite to the page.
      t.direction = c.arabic ? Qt::LeftToRight : Qt::RightToLeft;
      page.add(page.textBlock(t));
    }
  }

  // The start side stacks the caption, the order number and, when there is one, the offline slip
  // number. The order type stands at the end side, limited to 110 points so that it cannot crowd
  // out the number.
  void orderBand() {
    std::vector<receiptpdf::TextSpec> startCol;
    receiptpdf::TextSpec label = text(c.strings.orderNo, 8);
    label.align = start();
    startCol.push_back(label);
    receiptpdf::TextSpec no = text(QStringLiteral("#") + c.data.orderNo, 16, true);
    // Keeps the "#" in front of the number on an Arabic page.
    no.ltr = true;
    no.align = start();
    no.maxLines = 1;
    startCol.push_back(no);
    const QString slip = c.data.offlineSlipNo.value_or(QString()).trimmed();
    if (!slip.isEmpty()) {
      receiptpdf::TextSpec s = text((c.arabic ? QStringLiteral("إيصال أوفلاين ") : QStringLiteral("Offline slip ")) + iso(slip), 8);
      s.align = start();
      startCol.push_back(s);
    }
    std::optional<receiptpdf::TextSpec> endText;
    const QString type = c.data.orderTypeLabel.trimmed();
    if (c.settings.showOrderType && !type.isEmpty()) {
      receiptpdf::TextSpec t = text(type, 10, true);
      t.align = end();
      t.maxLines = 2;
      endText = t;
    }
    page.add(page.band(startCol, endText, 110, 1.0, 6, 4));
  }

  void metaRows() {
    const ReceiptData& d = c.data;
    const ReceiptSettings& s = c.settings;
    const auto has = [](const std::optional<QString>& v) { return v && !v->trimmed().isEmpty(); };
    if (d.dateTime) metaRow(c.strings.date, ReceiptPdfRenderer::formatDateTime(*d.dateTime), true);
    if (s.showCashierName && has(d.cashierName)) metaRow(c.strings.cashier, d.cashierName->trimmed());
    if (s.showTable && has(d.tableLabel)) metaRow(c.strings.table, d.tableLabel->trimmed());
    // A number of "0" counts as none, so it gets no row.
    if (has(d.badgerNumber) && d.badgerNumber->trimmed() != QStringLiteral("0"))
      metaRow(c.strings.badger, d.badgerNumber->trimmed(), true);
    if (s.showCustomer) {
      if (has(d.customerName)) metaRow(c.strings.customer, d.customerName->trimmed());
      if (has(d.customerPhone)) metaRow(c.strings.phone, d.customerPhone->trimmed(), true);
    }
    if (has(d.deliveryAddress)) metaRow(c.strings.deliveryAddress, d.deliveryAddress->trimmed());
    if (has(d.deliveryInstructions))
      metaRow(c.arabic ? QStringLiteral("تعليمات التوصيل") : QStringLiteral("Delivery instructions"),
              d.deliveryInstructions->trimmed());
    if (has(d.pickupCode)) metaRow(c.strings.pickupCode, d.pickupCode->trimmed(), true);
    // The caption goes on the first buyer line that is not blank, and later lines get an empty
    // label. The flag is cleared only after a row was added, so leading blank lines do not use up
    // the caption.
    bool first = true;
    for (const QString& line : d.buyerLines) {
      if (line.trimmed().isEmpty()) continue;
      metaRow(first ? (c.arabic ? QStringLiteral("المشتري") : QStringLiteral("Buyer")) : QString(), line.trimmed());
      first = false;
    }
  }

  bool unitColumn() const { return wide() && c.settings.showItemUnitPrice; }
  // Widths in points of each column after the item name, which takes the rest. Wide paper with
  // unit prices gives 24, 46 and 56, so 126 points are set aside; narrow paper gives 20 and 46.
  // The header and the item rows must both push one cell per width, in this order, after the name
  // cell. The widths do not grow with the font scale, which is why the cells carry a minFitSize.
  std::vector<double> columns() const {
    std::vector<double> w{wide() ? 24.0 : 20.0};
    if (unitColumn()) w.push_back(46);
    w.push_back(wide() ? 56 : 46);
    return w;
  }

  // The smallest a column's text is set to fit its width on one line.
  static constexpr double kMinColumnText = 7;

  void itemsHeader() {
    std::vector<receiptpdf::TextSpec> cells;
    receiptpdf::TextSpec n = text(c.strings.item, 8.5, true);
    n.align = start();
    cells.push_back(n);
    // One line each: a heading wider than its column is set smaller rather
    // than broken inside a word.
    receiptpdf::TextSpec q = text(c.strings.quantity, 8.5, true);
    q.align = Qt::AlignHCenter;
    q.maxLines = 1;
    q.minFitSize = kMinColumnText;
    cells.push_back(q);
    if (unitColumn()) {
      receiptpdf::TextSpec p = text(c.strings.price, 8.5, true);
      p.align = end();
      p.maxLines = 1;
      p.minFitSize = kMinColumnText;
      cells.push_back(p);
    }
    receiptpdf::TextSpec t = text(c.strings.total, 8.5, true);
    t.align = end();
    t.maxLines = 1;
    t.minFitSize = kMinColumnText;
    cells.push_back(t);
    page.add(page.columns(cells, columns(), 4, 0, true));
  }

  void itemRows() {
    // An order without lines prints a dash, so the space between the two rules is not left blank.
    if (c.data.lines.empty()) {
      centred(text(QStringLiteral("—"), 9), 1);
      return;
    }
    // The line's name is taken to be in the caller's language and altName in the other one. If the
    // caller is Arabic and the receipt is set to "en", altName prints instead; a blank altName
    // falls back to the name. A bilingual receipt keeps the name here and adds altName below it.
    const bool ownName = c.bilingual || c.arabic == c.callerArabic;
    for (const ReceiptLine& l : c.data.lines) {
      const QString alt = l.altName.value_or(QString()).trimmed();
      const QString name = ownName || alt.isEmpty() ? l.name : alt;
      std::vector<receiptpdf::TextSpec> cells;
      receiptpdf::TextSpec n = text(name, 9.5, true);
      n.align = start();
      n.maxLines = 3;
      cells.push_back(n);
      receiptpdf::TextSpec q = text(QString::number(l.quantity), 9.5);
      q.align = Qt::AlignHCenter;
      q.ltr = true;
      q.maxLines = 1;
      q.minFitSize = kMinColumnText;
      cells.push_back(q);
      // An amount is never cut: set smaller, then given room by the name.
      receiptpdf::TextSpec unit = amountText(l.unitPrice, 9);
      unit.minFitSize = kMinColumnText;
      // The price cell is added under the same condition that gives it a width in columns();
      // otherwise the total would land in the wrong column.
      if (unitColumn()) cells.push_back(unit);
      receiptpdf::TextSpec lineTotal = amountText(l.lineTotal, 9.5, true);
      lineTotal.minFitSize = kMinColumnText;
      cells.push_back(lineTotal);
      page.add(page.columns(cells, columns(), 4, 1, false));
      const auto sub = [&](const QString& s, bool italic) {
        receiptpdf::TextSpec t = text(s, 8, false, kReceiptDarkGrey);
        t.italic = italic;
        t.align = start();
        t.maxLines = 2;
        page.add(page.indented(t, 8, c.arabic, 1));
      };
      // The second name is skipped when it equals the first, so an item with one name for both
      // languages is not printed twice. It is set without indent, unlike options and notes, which
      // move in by 8 points.
      if (c.bilingual && !alt.isEmpty() && alt != l.name.trimmed()) {
        receiptpdf::TextSpec t = text(alt, 8, false, kReceiptDarkGrey);
        t.align = start();
        t.maxLines = 2;
        page.add(page.indented(t, 0, c.arabic, 1));
      }
      if (c.settings.showItemOptions)
        for (const QString& o : l.options)
          if (!o.trimmed().isEmpty()) sub(QStringLiteral("• ") + o.trimmed(), false);
      if (c.settings.showItemNotes && l.note && !l.note->trimmed().isEmpty())
        sub(c.strings.note + QStringLiteral(": ") + l.note->trimmed(), true);
      gap(3);
    }
  }

  void totals() {
    const ReceiptData& d = c.data;
    // The unit count prints even when the tax breakdown is switched off; the rows after it depend
    // on that setting.
    amountRow(c.strings.items + QStringLiteral(": ") + ReceiptPdfRenderer::formatQty(Decimal(d.unitCount())),
              std::nullopt, true);
    if (!c.settings.showTaxBreakdown) return;
    amountRow(c.strings.subtotal, d.subtotal);
    if (!d.discountLines.empty()) {
      // The sign is forced, so a discount stored as 5 or as -5 prints as a deduction of 5 either
      // way.
      for (const ReceiptDiscountLine& l : d.discountLines) amountRow(l.label, -l.amount.abs());
    } else if (!d.discount.isZero()) {
      amountRow(c.strings.discount, -d.discount.abs());
    }
    if (!d.serviceCharge.isZero()) amountRow(c.strings.serviceCharge, d.serviceCharge);
    // Detailed tax lines replace the single VAT row rather than adding to it, just as discount
    // lines replace the single discount above. Printing both would show the same money twice.
    if (!d.taxLines.empty()) {
      for (const ReceiptTaxLine& t : d.taxLines) amountRow(t.label, t.amount);
    } else {
      QString label = c.strings.vat;
      // The rate is added only when it is above zero: 15 gives " (15%)" and 7.5 gives " (7.50%)".
      if (d.vatRate > Decimal()) label += QStringLiteral(" (") + ReceiptPdfRenderer::formatQty(d.vatRate) + QStringLiteral("%)");
      amountRow(label, d.vatAmount);
    }
    if (!d.deliveryFee.isZero()) amountRow(d.deliveryFeeLabel.value_or(QStringLiteral("Delivery fee")), d.deliveryFee);
  }

  // Label and amount shrink to different floors, 7 and 9 points, so the amount stays the larger of
  // the two when space is short.
  void grandTotal() {
    // One line beside its amount on any paper, however wide the amount.
    receiptpdf::TextSpec l = text(c.strings.totalDue, 11, true);
    l.minFitSize = kMinColumnText;
    receiptpdf::TextSpec amount = amountText(c.data.grandTotal, 13, true);
    amount.minFitSize = 9;
    page.add(page.boxedSpread(l, amount, 1.4, 6, 5));
  }

  void tender() {
    const ReceiptData& d = c.data;
    if (d.paymentMethod && !d.paymentMethod->trimmed().isEmpty()) metaRow(c.strings.payment, d.paymentMethod->trimmed());
    // The status goes under the payment method with an empty label, so it reads as a second line
    // of that row.
    if (d.paymentStatusLabel && !d.paymentStatusLabel->trimmed().isEmpty())
      metaRow(QString(), d.paymentStatusLabel->trimmed());
    if (d.paidAmount) amountRow(c.strings.paid, *d.paidAmount);
    // Change of zero or less is left out, while a paid amount prints whenever it is set.
    if (d.changeDue && *d.changeDue > Decimal()) amountRow(c.strings.change, *d.changeDue);
    for (const ReceiptCardLine& l : d.cardLines) metaRow(l.label, l.value, true);
  }

  void footer(const QString& site) {
    const ReceiptSettings& s = c.settings;
    const bool wideP = wide();
    const QString caption = s.qrCaption(c.arabic);
    if (const std::optional<QString> qr = ReceiptPdfRenderer::qrPayload(c)) {
      page.add(receiptpdf::Block::qr(*qr, wideP ? 92 : 76));
      // The caption belongs to the store's link. Under an order or tax code it would describe the
      // wrong thing, so it prints here only in a link mode; the second code below is a link by
      // definition and needs no such test.
      if (!caption.isEmpty() && ReceiptSettings::isLinkMode(s.qrMode)) {
        gap(3);
        centred(text(caption, 8.5), 1);
      }
      gap(8);
    }
    if (const std::optional<QString> qr = ReceiptPdfRenderer::secondaryQr(c)) {
      page.add(receiptpdf::Block::qr(*qr, 70));
      if (!caption.isEmpty()) {
        gap(3);
        centred(text(caption, 8.5), 1);
      }
      gap(8);
    }
    const QString note = c.data.eInvoiceNote.value_or(QString()).trimmed();
    if (!note.isEmpty()) {
      centred(text(note, 9.5, true), 2);
      gap(6);
    }
    if (s.footer.thanksOn) {
      QStringList lines = ReceiptSettings::slotLines(s.footerNoteAr, s.footerNoteEn, c.bilingual, c.arabic);
      // Falls back to the built-in thanks when neither language has a custom note, so switching
      // the section on always prints something.
      if (lines.isEmpty()) lines << c.strings.thanks;
      for (const QString& l : lines) centred(text(l, 10.5, true), 2);
    }
    if (s.footer.socialOn && !s.footer.social.empty()) {
      gap(4);
      QStringList parts;
      for (const ReceiptSocialHandle& h : s.footer.social) parts << h.label() + QLatin1Char(' ') + h.display();
      centred(text(parts.join(QStringLiteral("   ·   ")), 8.5), 2, true);
    }
    if (s.footer.wifiOn && !s.footer.wifiSsid.trimmed().isEmpty()) {
      gap(4);
      metaRow(c.arabic ? QStringLiteral("الواي فاي") : QStringLiteral("WiFi"), s.footer.wifiSsid.trimmed(), true);
      if (!s.footer.wifiPassword.trimmed().isEmpty())
        metaRow(c.arabic ? QStringLiteral("كلمة السر") : QStringLiteral("Password"), s.footer.wifiPassword.trimmed(), true);
    }
    // The gap is added only once there are lines to print, so a section that is on but empty
    // leaves no blank band.
    const auto slot = [&](bool on, const QString& ar, const QString& en, bool bold) {
      if (!on) return;
      const QStringList lines = ReceiptSettings::slotLines(ar, en, c.bilingual, c.arabic);
      if (lines.isEmpty()) return;
      gap(4);
      for (const QString& l : lines) centred(text(l, 8.5, bold), 2);
    };
    slot(s.footer.promoOn, s.footer.promoAr, s.footer.promoEn, true);
    slot(s.footer.policyOn, s.footer.policyAr, s.footer.policyEn, false);
    if (s.brandingPrinted) {
      gap(6);
      page.add(receiptpdf::Block::bar(wideP ? 90 : 60, 0.4, kReceiptLightGrey));
      gap(3);
      // The scheme and any trailing slashes are cut for display. If nothing remains, the separator
      // is left out as well.
      QString host = site.trimmed();
      if (host.startsWith(QStringLiteral("https://"))) host = host.mid(8);
      while (host.endsWith(QLatin1Char('/'))) host.chop(1);
      // The product line reads in the page's direction; the address keeps its own.
      QString line = QStringLiteral("تم التطوير من خلال فيلمورا");
      if (!host.isEmpty()) line += QStringLiteral("  ·  ") + QChar(0x2066) + host + QChar(0x2069);
      receiptpdf::TextSpec t = text(line, 7, false, kReceiptMidGrey);
      t.align = Qt::AlignHCenter;
      t.maxLines = 2;
      // The line is Arabic on every receipt, so its direction is set here and not taken from the
      // page. The isolate around the host keeps the address readable inside it.
      t.direction = Qt::RightToLeft;
      page.add(page.textBlock(t));
    }
  }

  // Fixes the order of the sections and the space between them. Sections that may be absent add
  // their gap inside their own condition, so leaving one out does not double the spacing.
  void build(const QString& site) {
    const ReceiptData& d = c.data;
    if (d.isReprint || d.isOffline) stampRow();
    brand();
    rule(1.1);
    gap(4);
    invoiceTitle();
    gap(4);
    rule(1.1);
    gap(5);
    orderBand();
    gap(5);
    metaRows();
    gap(6);
    rule(0.8);
    gap(3);
    itemsHeader();
    gap(2);
    rule(0.5);
    gap(3);
    itemRows();
    gap(3);
    rule(0.8);
    gap(5);
    totals();
    gap(5);
    grandTotal();
    if (c.settings.showPaymentBlock && ReceiptPdfRenderer::hasTender(d)) {
      gap(6);
      tender();
    }
    const QString notes = d.paymentNotes.value_or(QString()).trimmed();
    if (!notes.isEmpty()) {
      gap(6);
      rule(0.5);
      gap(3);
      receiptpdf::TextSpec t = text(c.strings.note + QStringLiteral(": ") + notes, 8.5);
      t.align = start();
      t.maxLines = 6;
      page.add(page.textBlock(t));
    }
    gap(10);
    footer(site);
  }
};

}  // namespace

// The sign is written separately from the absolute value, so it stands first in the text: minus 5
// in KWD gives "-5.000 KWD", and in a currency with two decimals "-5.00" and the code.
QString ReceiptRenderContext::money(const Decimal& amount) const {
  const int places = ReceiptPdfRenderer::currencyDecimals(data.currency);
  return (amount.isNegative() ? QStringLiteral("-") : QString()) + amount.abs().toFixed(places) + QLatin1Char(' ') +
         data.currency;
}

// Gathers every choice that the estimate and the drawing share, so they cannot disagree on
// language or scale. The legal policy runs first, and from then on the settings are read from its
// result and not from the argument.
ReceiptRenderContext ReceiptRenderContext::make(const ReceiptData& data, bool callerArabic,
                                                const ReceiptSettings& settings, const ReceiptStrings& callerStrings,
                                                double paperWidthMm) {
  ReceiptRenderContext c;
  c.data = data;
  c.settings = ReceiptLegalPolicy::apply(settings, data.countryCode, data.vatNumber);
  c.callerArabic = callerArabic;
  const QString lang = c.settings.language;
  if (lang == QStringLiteral("both")) {
    // A bilingual receipt is laid out as an Arabic one, with arabic set too. That is why the
    // choice of strings below has to test bilingual before it compares languages.
    c.bilingual = true;
    c.arabic = true;
  } else if (lang == QStringLiteral("ar")) {
    c.arabic = true;
  } else if (lang == QStringLiteral("en")) {
    c.arabic = false;
  } else {
    // Any other language value, an empty one included, follows the caller.
    c.arabic = callerArabic;
  }
  // The caller's own strings serve only while the receipt keeps the caller's language. When the
  // setting turns it to the other one, the built-in set for that language is used, as the caller's
  // would be in the wrong language.
  if (c.bilingual)
    c.strings = ReceiptStrings::bilingual();
  else if (c.arabic != callerArabic)
    c.strings = c.arabic ? ReceiptStrings::arabic() : ReceiptStrings::english();
  else
    c.strings = callerStrings;
  c.fontScale = c.settings.fontScale();
  c.paperWidthMm = paperWidthMm;
  return c;
}

// Upper case comes first, so "kwd" also gets three decimals. A code not listed here, an empty one
// included, gets two.
int ReceiptPdfRenderer::currencyDecimals(const QString& currency) {
  const QString c = currency.toUpper();
  for (const char* three : {"KWD", "BHD", "OMR", "JOD", "TND"})
    if (c == QLatin1String(three)) return 3;
  if (c == QStringLiteral("JPY") || c == QStringLiteral("KRW")) return 0;
  return 2;
}

// Whole numbers lose their decimals and others are shown with two: 3 stays "3" and 1.5 becomes
// "1.50".
QString ReceiptPdfRenderer::formatQty(const Decimal& value) {
  return value.isWhole() ? value.toFixed(0) : value.toFixed(2);
}

// Converts to the time zone of the machine that renders, so one instant can print differently on
// machines set to different zones.
QString ReceiptPdfRenderer::formatDateTime(const QDateTime& t) {
  return t.toLocalTime().toString(QStringLiteral("dd/MM/yyyy  HH:mm"));
}

// Estimates lines from the character count by rounding the division up, without measuring glyphs.
// With 32 per line, 70 characters give (70 + 31) / 32 = 3 lines. Blank text gives 0, other text
// between 1 and 6, and a width of zero or less counts as 32, which also avoids dividing by zero.
int ReceiptPdfRenderer::wrapLines(const QString& text, int charsPerLine) {
  const qsizetype n = text.trimmed().size();
  if (n == 0) return 0;
  const int cpl = charsPerLine > 0 ? charsPerLine : 32;
  return std::clamp(int((n + cpl - 1) / cpl), 1, 6);
}

bool ReceiptPdfRenderer::hasTender(const ReceiptData& d) {
  return (d.paymentMethod && !d.paymentMethod->trimmed().isEmpty()) || d.paidAmount || d.changeDue ||
         !d.cardLines.empty() || (d.paymentStatusLabel && !d.paymentStatusLabel->trimmed().isEmpty());
}

// The order and tax modes encode the payload that came with the data, and a blank one means no
// code. The modes under default encode the store's link instead.
std::optional<QString> ReceiptPdfRenderer::qrPayload(const ReceiptRenderContext& c) {
  switch (c.settings.qrMode) {
    case ReceiptQrMode::none:
      return std::nullopt;
    case ReceiptQrMode::order:
    case ReceiptQrMode::zatca: {
      const QString t = c.data.qrPayload.value_or(QString()).trimmed();
      if (t.isEmpty()) return std::nullopt;
      return t;
    }
    default:
      return c.settings.storeQrUrl();
  }
}

// The tax code takes the main place in its mode, so the owner's link gets a second code. That
// needs wide paper and an owner mode that is itself a link mode; otherwise there is none.
std::optional<QString> ReceiptPdfRenderer::secondaryQr(const ReceiptRenderContext& c) {
  if (!c.widePaper() || c.settings.qrMode != ReceiptQrMode::zatca || !c.settings.ownerQrMode ||
      !ReceiptSettings::isLinkMode(*c.settings.ownerQrMode))
    return std::nullopt;
  return c.settings.storeQrUrl();
}

// Adds up points section by section in about the order in which ReceiptPage::build draws them. The
// result becomes the page height, so too small a value spreads the receipt over more pages and too
// large a value leaves blank paper at the end. Terms multiplied by s are text and grow with the
// font scale; the others are gaps, rules and images.
double ReceiptPdfRenderer::estimateHeightPoints(const ReceiptRenderContext& c) {
  const ReceiptData& d = c.data;
  const ReceiptSettings& st = c.settings;
  const double s = c.fontScale;
  const int cpl = c.charsPerLine();
  // Values in label rows share the width with their label, so they are assumed to wrap at half the
  // characters of a full line.
  const int half = cpl / 2;
  const int icpl = c.widePaper() ? 24 : 16;
  const auto present = [](const std::optional<QString>& v) { return v && !v->isEmpty(); };
  double h = (d.isReprint || d.isOffline) ? 44 : 20;
  if (st.showLogo && d.logoBytes && !d.logoBytes->isEmpty()) h += 68;
  if (present(d.storeName)) h += 22 * s;
  if (st.showBranchName && present(d.branchName)) h += 14 * s;
  if (st.showAddress && present(d.address)) h += 12 * s * wrapLines(*d.address, cpl);
  if (st.showPhone && present(d.phone)) h += 12 * s;
  if (st.showTaxNumber && present(d.vatNumber)) h += 12 * s;
  if (st.showCrNumber && present(d.crNumber)) h += 12 * s;
  for (const QString& l : ReceiptSettings::slotLines(st.headerNoteAr, st.headerNoteEn, c.bilingual, c.arabic))
    h += 13 * s * wrapLines(l, cpl) + 3;
  h += 32 + 72 * s;
  if (!d.offlineSlipNo.value_or(QString()).trimmed().isEmpty()) h += 11 * s;
  double rows = 0;
  if (d.dateTime) rows += 1;
  if (st.showCashierName && present(d.cashierName)) rows += 1;
  if (st.showTable && present(d.tableLabel)) rows += 1;
  if (present(d.badgerNumber) && *d.badgerNumber != QStringLiteral("0")) rows += 1;
  if (st.showCustomer && present(d.customerName)) rows += 1;
  if (st.showCustomer && present(d.customerPhone)) rows += 1;
  if (present(d.pickupCode)) rows += 1;
  for (const QString& b : d.buyerLines) rows += wrapLines(b, half);
  h += 13 * s * rows;
  if (present(d.deliveryAddress)) h += 13 * s * wrapLines(*d.deliveryAddress, half);
  if (present(d.deliveryInstructions)) h += 13 * s * wrapLines(*d.deliveryInstructions, half);
  h += 20 + 14 * s;
  const bool ownName = c.bilingual || c.arabic == c.callerArabic;
  for (const ReceiptLine& l : d.lines) {
    const QString alt = l.altName.value_or(QString()).trimmed();
    const QString name = ownName || alt.isEmpty() ? l.name : alt;
    h += 14 * s * wrapLines(name, icpl);
    if (c.bilingual && !alt.isEmpty()) h += 11 * s * wrapLines(alt, icpl);
    h += 11 * s * double(l.options.size());
    if (l.note && !l.note->isEmpty()) h += 11 * s;
    h += 4;
  }
  if (d.lines.empty()) h += 14 * s;
  h += 12 + 12 * s;
  if (st.showTaxBreakdown) {
    // One row for the subtotal plus the tax rows, with at least one because a single VAT row is
    // drawn when there are no tax lines. Three tax lines, one plain discount and a delivery fee
    // make 1 + 3 + 1 + 1 = 6 rows, or 84 points at scale 1.
    double n = 1 + std::max<double>(1, double(d.taxLines.size()));
    n += d.discountLines.empty() ? (d.discount.isZero() ? 0 : 1) : double(d.discountLines.size());
    if (!d.deliveryFee.isZero()) n += 1;
    if (!d.serviceCharge.isZero()) n += 1;
    h += 14 * s * n;
  }
  h += 5 + 34 * s;
  if (st.showPaymentBlock && hasTender(d)) {
    double n = double(d.cardLines.size());
    if (d.paidAmount) n += 1;
    if (present(d.paymentStatusLabel)) n += 1;
    if (present(d.paymentMethod)) n += 1;
    if (d.changeDue && *d.changeDue > Decimal()) n += 1;
    h += 13 * s * n + 6;
  }
  const QString notes = d.paymentNotes.value_or(QString()).trimmed();
  if (!notes.isEmpty()) h += 13 + 12 * s * wrapLines(notes, cpl);
  h += 10;
  if (qrPayload(c)) h += (c.widePaper() ? 92 : 76) + 8 + 14 * s;
  if (secondaryQr(c)) h += 14 * s + 78;
  const QString note = d.eInvoiceNote.value_or(QString()).trimmed();
  if (!note.isEmpty()) h += 13 * s * wrapLines(note, cpl) + 6;
  if (st.footer.thanksOn) h += (c.bilingual ? 64 : 32) * s;
  if (st.footer.socialOn && !st.footer.social.empty()) h += 26 * s + 4;
  if (st.footer.wifiOn) h += 26 * s + 4;
  if (st.footer.promoOn) h += (c.bilingual ? 52 : 26) * s + 4;
  if (st.footer.policyOn) h += (c.bilingual ? 52 : 26) * s + 4;
  if (st.brandingPrinted) h += 12 * s + 9;
  // The margin covers what counting characters misses. A sum of 400 becomes 424 * 1.15 + 24 =
  // 511.6 points before the limits apply. Content beyond the upper limit runs on to further pages.
  return std::clamp((h + 24) * 1.15 + 24, kMinHeight, kMaxHeight);
}

bool ReceiptPdfRenderer::ensureFonts() { return AppFonts::registerAppFonts() >= 6; }

// Does the whole job synchronously from its arguments. The callback captures the context by
// reference, which holds because renderPages runs it before returning and the context lives until
// then.
QByteArray ReceiptPdfRenderer::render(const ReceiptData& data, bool callerArabic, const ReceiptSettings& settings,
                                      const ReceiptStrings& strings, double paperWidthMm) {
  const ReceiptRenderContext ctx = ReceiptRenderContext::make(data, callerArabic, settings, strings, paperWidthMm);
  const double width = paperWidthMm * kPointsPerMm;
  const double side = ctx.widePaper() ? 10 : 6;
  receiptpdf::PageSetup setup;
  setup.width = width;
  // The height needs the finished context, as the language, the legal policy and the font scale
  // all change how much is printed.
  setup.height = estimateHeightPoints(ctx);
  setup.left = setup.right = side;
  setup.top = setup.bottom = 8;
  setup.rightToLeft = ctx.arabic;
  setup.families = ctx.arabic ? AppFonts::cairoFamilies() : AppFonts::interFamilies();
  setup.title = QStringLiteral("Receipt ") + data.orderNo;
  setup.author = kProductName;
  return receiptpdf::renderPages(setup, [&ctx](receiptpdf::Page& page) {
    ReceiptPage rp{ctx, page};
    rp.build(ctx.data.productSite);
  });
}

// The arguments are taken by value because a coroutine can outlive the caller's objects while it
// is suspended.
QCoro::Task<QByteArray> ReceiptPdfRenderer::build(ReceiptData data, bool callerArabic, ReceiptSettings settings,
                                                  ReceiptStrings strings, double paperWidthMm) {
  // Missing fonts end the task with an exception before any rendering starts; the retry below does
  // not cover this case.
  if (!ensureFonts()) throw std::runtime_error("the receipt fonts could not be loaded");
  QByteArray bytes;
  try {
    // The worker gets its own copies, so it does not depend on the coroutine's frame while it
    // runs.
    QFuture<QByteArray> work = QtConcurrent::run([data, callerArabic, settings, strings, paperWidthMm] {
      return render(data, callerArabic, settings, strings, paperWidthMm);
    });
    bytes = co_await work;
  } catch (...) {
    // Any exception from the worker is dropped here and turned into empty bytes, the same state as
    // a render that returned nothing. The second render then runs in the coroutine itself and
    // blocks its thread; if that one throws, the exception reaches whoever awaits the task.
    bytes.clear();
  }
  // Whatever stopped the worker, the receipt still prints.
  if (bytes.isEmpty()) bytes = render(data, callerArabic, settings, strings, paperWidthMm);
  co_return bytes;
}

}  // namespace vel
