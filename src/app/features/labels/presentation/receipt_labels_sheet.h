#pragma once
// Opens the goods-receipt labels sheet over the context's window and waits
// until it closes.
#include <QtCore/QPointer>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class ReceiptLabelsPorts;

// `ports` outlive the sheet.
QCoro::Task<void> showReceiptLabelsSheet(QPointer<QQuickItem> context, ReceiptLabelsPorts& ports);

}  // namespace vel
