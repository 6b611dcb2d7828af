#pragma once
// Small pure helpers that keep the counter fast: the quantity typed before a
// product, the order of the pay method buttons, the table name prefix, the
// receipt text shared over WhatsApp, suggested cash amounts and the numpad's
// editing of a typed amount. They hold no state and touch nothing.
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <vector>

#include "core/money/decimal.h"

namespace vel::fast_checkout {

// "3*" typed in the search field, with blanks around: 3. One to three ASCII
// digits and a star; none for 0 or anything else.
std::optional<int> parseQtyPrefix(const QString& text);

// The pay screen's page indices (0 card, 1 cash, 2 points, 3 QR, 4 InstaPay)
// in button order: cash, card, InstaPay and QR when available, points.
QList<int> fastPayMethodOrder(bool instapayAvailable, bool qrPayAvailable);

// A bare number or a short code (1 to 4 ASCII letters or digits) is shown
// with the word for table before it; a longer name stands alone.
bool tableNameNeedsPrefix(const QString& tableName);

struct WhatsappReceiptItem {
  QString quantity;
  QString name;
  QString lineTotal;
};

// Title, "#" and the order number, one line per item, a rule, then the total
// and the method; every line ends with a line break, the whole is trimmed at
// its end.
QString whatsappReceiptText(const std::vector<WhatsappReceiptItem>& items, const QString& methodLabel,
                            const QString& orderNumber, const QString& title, const QString& totalText);

// Up to three amounts above the due, in ascending order, each the due rounded
// up to a note of 10, 50, 100, 500 or 1000 (one note more when the due is
// already a multiple of it); none for a due of 0 or less.
QList<Decimal> smartCashNotes(const Decimal& due);

// The amount text after one numpad key: "<" removes the last character, "."
// starts the decimals once ("0." on an empty text), a digit replaces a lone
// "0" and is appended while the text is shorter than 9 characters and has
// fewer than `decimals` digits after its point. A currency without minor
// units takes no point. Any other key changes nothing.
QString applyNumpadKey(const QString& text, const QString& key, int decimals = 2);

}  // namespace vel::fast_checkout
