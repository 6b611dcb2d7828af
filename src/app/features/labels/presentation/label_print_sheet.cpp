/*
 * Runs the sheet's model through a window dialog and turns the dialog's answer into one bool,
 * detaching the model before it is deleted later.
 */
#include "features/labels/presentation/label_print_sheet.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include "core/widgets/dialogs/window_dialog.h"
#include "features/labels/presentation/label_print_sheet_model.h"

namespace vel {

QCoro::Task<bool> showLabelPrintSheet(QPointer<QQuickItem> context, LabelSheetPorts& ports,
                                      std::vector<std::shared_ptr<LabelItem>> rows)
{
  std::erase(rows, nullptr);
  if (rows.empty() || !context) co_return false;
  auto* model = new LabelPrintSheetModel(ports, std::move(rows), ports.currencyCode());
  // The model has no parent here; this pointer turns null if it is destroyed during the wait, and
  // the result is then false.
  QPointer<LabelPrintSheetModel> held(model);
  model->open();
  const std::optional<QVariant> answer =
      co_await runWindowDialog(context, "LabelPrintSheet", {}, QPointer<QObject>(model));
  bool printed = false;
  if (held) {
    held->detach();
    printed = answer && answer->toBool() && held->printedOnce();
    held->deleteLater();
  }
  co_return printed;
}

}  // namespace vel
