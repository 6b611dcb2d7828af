/*
 * Opens the three pharmacy dialogs and turns the loosely typed value each one closes with into a
 * typed answer. A dialog that closes without a value counts as a cancel or a no. The picker and
 * the prescription sheet each have a model owned by the coroutine, which lives across the wait so
 * that the answer can be read from it afterwards.
 */
#include "features/pharmacy/presentation/pharmacy_dialogs.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include <memory>

#include "core/widgets/dialogs/window_dialog.h"
#include "core/time/clock.h"
#include "features/pharmacy/pharmacy_strings.h"
#include "features/pharmacy/presentation/batch_picker_dialog.h"
#include "features/pharmacy/presentation/rx_sheet.h"

namespace vel {

QCoro::Task<std::optional<nlohmann::ordered_json>> WindowPharmacyDialogs::pickBatch(
    QPointer<QQuickItem> context, std::vector<nlohmann::ordered_json> batches, QString productName)
{
  auto model = std::make_unique<BatchPickerModel>(productName, std::move(batches), PharmacyStrings::isArabic(),
                                                  Clock::now());
  // The dialog gets a guarded pointer only; the unique_ptr in this coroutine stays the owner until
  // the function returns.
  QPointer<QObject> handle(model.get());
  const std::optional<QVariant> v = co_await runWindowDialog(context, "BatchPickerDialog", {}, handle);
  if (!v) co_return std::nullopt;
  bool ok = false;
  const int index = v->toInt(&ok);
  // A value that is not a number converts to 0, which would pick the first batch, so the
  // conversion flag is checked before the index is used.
  if (!ok) co_return std::nullopt;
  co_return model->batchAt(index);
}

QCoro::Task<bool> WindowPharmacyDialogs::confirmRxOnly(QPointer<QQuickItem> context, QString productName)
{
  const bool arabic = PharmacyStrings::isArabic();
  const QVariantMap props{{QStringLiteral("productName"), productName},
                          {QStringLiteral("messageText"), PharmacyStrings::t(arabic, QStringLiteral("rxOnlyConfirm"))},
                          {QStringLiteral("yesText"), PharmacyStrings::t(arabic, QStringLiteral("rxOnlyYes"))},
                          {QStringLiteral("cancelText"), PharmacyStrings::t(arabic, QStringLiteral("cancel"))}};
  const std::optional<QVariant> v = co_await runWindowDialog(context, "RxSoftConfirmDialog", props);
  // Both a missing value and a false one give false.
  co_return v && v->toBool();
}

QCoro::Task<std::optional<RxDraft>> WindowPharmacyDialogs::prescriptionSheet(QPointer<QQuickItem> context,
                                                                             QString productName, bool offline)
{
  auto model = std::make_unique<RxSheetModel>(productName, offline, PharmacyStrings::isArabic());
  QPointer<QObject> handle(model.get());
  const std::optional<QVariant> v = co_await runWindowDialog(context, "RxSheet", {}, handle);
  // The draft is read only when the sheet closed with true; whatever was typed before a cancel is
  // dropped with the model.
  if (!v || !v->toBool()) co_return std::nullopt;
  co_return model->draft();
}

}  // namespace vel
