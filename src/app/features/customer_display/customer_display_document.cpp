/*
 * Builds the JSON documents for the customer display: an idle one, a cart with its lines, and a
 * bare amount in the shape of a cart. Amounts go through displayNumber and names and notes through
 * cutDisplayText, so rounding and length limits are the same throughout. The functions keep no
 * state and send nothing; the caller gets the document back.
 */
#include "features/customer_display/customer_display_document.h"

#include "features/sale/cart_line.h"

namespace vel::customer_display {

namespace {

using DisplayDoc = nlohmann::ordered_json;

// A text that is no number counts as none.
std::optional<Decimal> displayAmountOf(const QString& text) { return Decimal::parse(text.trimmed()); }

DisplayDoc displayDocText(const QString& text) { return text.toStdString(); }

}  // namespace

// Rounds as a decimal before the switch to double, so 1.2345 goes out as 1.235.
DisplayDoc displayNumber(const Decimal& value) { return value.roundHalfAwayFromZero(3).toDouble(); }

QString cutDisplayText(const QString& text)
{
  if (text.size() <= kMaxText) return text;
  // Never half of a character written as a surrogate pair.
  const int end = text.at(kMaxText - 1).isHighSurrogate() ? kMaxText - 1 : kMaxText;
  return text.left(end);
}

DisplayDoc idleDisplayDocument() { return DisplayDoc{{"state", "idle"}}; }

std::optional<DisplayDoc> cartDisplayDocument(const std::vector<SelectOrderProductModel>& lines,
                                       const CustomerDisplayTotals& totals, const QString& currency)
{
  // An empty cart gives no document, not an idle one; that choice is left to the caller.
  if (lines.empty()) return std::nullopt;
  DisplayDoc items = DisplayDoc::array();
  // Lines past the limit are dropped from the items, but the totals are passed in separately and
  // are not reduced.
  const std::size_t count = std::min<std::size_t>(lines.size(), kMaxLines);
  for (std::size_t i = 0; i < count; ++i) {
    const SelectOrderProductModel& line = lines[i];
    const Decimal total = displayAmountOf(line.price).value_or(Decimal());
    Decimal qty(line.quantity);
    if (line.weight) qty = qty * *line.weight;
    if (qty < Decimal()) qty = Decimal();
    Decimal unit = total;
    // The catalogue price wins. Without one, a total of 30 for 0.75 gives a unit of 40; a quantity
    // of zero keeps the total, which avoids dividing by zero.
    if (const auto catalogue = displayAmountOf(line.initialPrice)) unit = *catalogue;
    else if (qty > Decimal()) unit = total / qty;
    QString name = line.name.trimmed();
    if (name.isEmpty()) name = QString::fromUtf16(u"—");
    DisplayDoc item = DisplayDoc::object();
    item["name"] = displayDocText(cutDisplayText(name));
    item["qty"] = displayNumber(qty);
    item["unit_price"] = displayNumber(unit);
    item["total"] = displayNumber(total);
    const QString note = cutDisplayText(line.wireNote().trimmed());
    if (!note.isEmpty()) item["note"] = displayDocText(note);
    items.push_back(std::move(item));
  }
  DisplayDoc doc = DisplayDoc::object();
  doc["state"] = "cart";
  doc["items"] = std::move(items);
  doc["subtotal"] = displayNumber(totals.subtotal);
  doc["discount"] = displayNumber(totals.discount);
  doc["vat"] = displayNumber(totals.vat);
  doc["total"] = displayNumber(totals.total);
  doc["currency"] = displayDocText(currency);
  return doc;
}

// Has no lines to show, so the amount serves as both subtotal and total.
DisplayDoc amountDisplayDocument(const Decimal& amount, const QString& currency)
{
  DisplayDoc doc = DisplayDoc::object();
  doc["state"] = "cart";
  doc["items"] = DisplayDoc::array();
  doc["subtotal"] = displayNumber(amount);
  doc["discount"] = 0;
  doc["vat"] = 0;
  doc["total"] = displayNumber(amount);
  doc["currency"] = displayDocText(currency);
  return doc;
}

}  // namespace vel::customer_display
