#pragma once
// The scan pipeline's dialogs over the context's window: the quantity of a
// scanned product, and the code of a manual barcode lookup.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

struct ScanDialogs {
  // The count, or none when cancelled (or with no window to ask in).
  static QCoro::Task<std::optional<int>> confirmQuantity(QPointer<QQuickItem> context, QString name, int proposed);
  // The trimmed code, or none when cancelled.
  static QCoro::Task<std::optional<QString>> askCode(QPointer<QQuickItem> context, QString initialCode);
};

}  // namespace vel
