#pragma once
// The content key of a cart: which cart a card approval was charged for.
// SHA-1 over the compact JSON text (no spaces) of an object with, in this
// order, "p": the draft's lines in their place-order form, "t": its order
// type, "tb": its table (the place-order body's "table_qr_code"), "c": its
// customer id, the last two null when none or blank; the digest in
// lowercase hexadecimal, 40 characters. The same lines, order type, table
// and customer give the same key, however the cart was paid or noted; a
// line's quantity, options, note or price set by hand changes it.
#include <QtCore/QString>

namespace vel {

class SelectedOrderModel;

QString cardCartKey(const SelectedOrderModel& draft);

}  // namespace vel
