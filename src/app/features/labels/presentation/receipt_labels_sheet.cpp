/*
 * Starts the model before the dialog opens and detaches it once the dialog closes; the QPointer is
 * checked because the model may already be gone after the wait.
 */
#include "features/labels/presentation/receipt_labels_sheet.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include "core/widgets/dialogs/window_dialog.h"
#include "features/labels/presentation/receipt_labels_sheet_model.h"

namespace vel {

QCoro::Task<void> showReceiptLabelsSheet(QPointer<QQuickItem> context, ReceiptLabelsPorts& ports)
{
  if (!context) co_return;
  auto* model = new ReceiptLabelsSheetModel(ports, context);
  QPointer<ReceiptLabelsSheetModel> held(model);
  model->start();
  co_await runWindowDialog(context, "ReceiptLabelsSheet", {}, QPointer<QObject>(model));
  if (held) {
    held->detach();
    held->deleteLater();
  }
}

}  // namespace vel
