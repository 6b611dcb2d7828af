#pragma once
// The scan pipeline's dialog over the context's window: the quantity of a
// scanned product.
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
};

}  // namespace vel
