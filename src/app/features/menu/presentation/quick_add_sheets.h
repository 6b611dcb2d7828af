#pragma once
// Opens the quick add and the starter menu sheets over the context's window
// and waits until they close. A sheet whose view goes away ends with
// nothing; what was sent by then stays sent.
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class QuickAddPorts;

struct QuickAddSheets {
  // True only when a product was saved with Save.
  static QCoro::Task<bool> showQuickAdd(QPointer<QQuickItem> context, QuickAddPorts* till);
  // The scan's quick add for a code no product has: the created (or already
  // registered) product's body, or none when closed.
  static QCoro::Task<std::optional<nlohmann::ordered_json>> showQuickAddForCode(QPointer<QQuickItem> context,
                                                                                QuickAddPorts* till, QString code);
  // True only when a preset was loaded.
  static QCoro::Task<bool> showStarterMenu(QPointer<QQuickItem> context, QuickAddPorts* till);
};

}  // namespace vel
