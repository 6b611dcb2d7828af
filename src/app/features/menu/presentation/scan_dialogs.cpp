/*
 * Asks the cashier for the quantity of a scanned product in a window dialog and reduces the
 * dialog's untyped answer to a count of at least 1, or none.
 */
#include "features/menu/presentation/scan_dialogs.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include "core/scanner/scan_strings.h"
#include "core/widgets/dialogs/window_dialog.h"

namespace vel {

QCoro::Task<std::optional<int>> ScanDialogs::confirmQuantity(QPointer<QQuickItem> context, QString name, int proposed)
{
  // A proposal below 1 is raised, so 0 or -3 opens the dialog at 1.
  QVariantMap props{{QStringLiteral("productName"), name},
                    {QStringLiteral("count"), proposed < 1 ? 1 : proposed},
                    {QStringLiteral("addLabel"), ScanStrings::t(QStringLiteral("confirmAdd"))},
                    {QStringLiteral("cancelLabel"), ScanStrings::t(QStringLiteral("cancel"))},
                    {QStringLiteral("quantityLabel"), ScanStrings::t(QStringLiteral("qty"))}};
  const std::optional<QVariant> v = co_await runWindowDialog(context, "ScanQuantityDialog", props);
  if (!v) co_return std::nullopt;
  const int count = v->toInt();
  // toInt gives 0 for an answer that is not a number, so that ends like a cancel.
  if (count < 1) co_return std::nullopt;
  co_return count;
}

}  // namespace vel
