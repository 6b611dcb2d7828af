#pragma once
// Opens the quick add and the starter menu sheets over the context's window
// and waits until they close. A sheet whose view goes away ends with
// nothing; what was sent by then stays sent.
#include <QtCore/QPointer>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class QuickAddPorts;

struct QuickAddSheets {
  // True only when a product was saved with Save.
  static QCoro::Task<bool> showQuickAdd(QPointer<QQuickItem> context, QuickAddPorts* till);
  // True only when a preset was loaded.
  static QCoro::Task<bool> showStarterMenu(QPointer<QQuickItem> context, QuickAddPorts* till);
};

}  // namespace vel
