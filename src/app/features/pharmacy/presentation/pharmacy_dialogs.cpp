#include "features/pharmacy/presentation/pharmacy_dialogs.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <QCoroSignal>
#include <QCoroTask>

#include <memory>

#include "core/async/async_notifier.h"
#include "core/time/clock.h"
#include "features/pharmacy/pharmacy_strings.h"
#include "features/pharmacy/presentation/batch_picker_dialog.h"
#include "features/pharmacy/presentation/rx_sheet.h"

namespace vel {
namespace {

// Opens `type` over the context's window with its view model and waits for
// its answer; none when dismissed or when the view went away.
QCoro::Task<std::optional<QVariant>> pharmacyDialogRun(QPointer<QQuickItem> context, QByteArray type,
                                                       QPointer<QObject> model, QVariantMap properties)
{
  QQuickWindow* window = context ? context->window() : nullptr;
  QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
  if (!window || !engine) co_return std::nullopt;
  QQmlComponent component(engine);
  component.setData("import Velmora\n" + type + " {}", QUrl());
  QObject* view = component.beginCreate(engine->rootContext());
  if (!view) {
    qWarning("POS pharmacy dialog: %s", qPrintable(component.errorString()));
    co_return std::nullopt;
  }
  auto reply = std::make_unique<PharmacyDialogReply>();
  AsyncNotifier done;
  QObject::connect(reply.get(), &PharmacyDialogReply::done, &done, &AsyncNotifier::fired);
  QObject::connect(view, &QObject::destroyed, reply.get(), [r = reply.get()] { r->take(QVariant()); });
  view->setParent(window->contentItem());
  view->setProperty("parent", QVariant::fromValue(window->contentItem()));
  view->setProperty("reply", QVariant::fromValue(static_cast<QObject*>(reply.get())));
  if (model) view->setProperty("model", QVariant::fromValue(model.data()));
  for (auto it = properties.begin(); it != properties.end(); ++it) view->setProperty(it.key().toUtf8(), it.value());
  component.completeCreate();
  QPointer<QObject> guard(view);
  QMetaObject::invokeMethod(view, "open");
  if (!reply->answered()) co_await qCoro(&done, &AsyncNotifier::fired);
  if (guard) {
    QObject::disconnect(guard, nullptr, reply.get(), nullptr);
    guard->deleteLater();
  }
  const QVariant value = reply->value();
  if (!value.isValid() || value.isNull()) co_return std::nullopt;
  co_return std::optional<QVariant>(value);
}

}  // namespace

void PharmacyDialogReply::take(const QVariant& value)
{
  if (answered_) return;
  answered_ = true;
  value_ = value;
  emit done();
}

QCoro::Task<std::optional<nlohmann::ordered_json>> WindowPharmacyDialogs::pickBatch(
    QPointer<QQuickItem> context, std::vector<nlohmann::ordered_json> batches, QString productName)
{
  auto model = std::make_unique<BatchPickerModel>(productName, std::move(batches), PharmacyStrings::isArabic(),
                                                  Clock::now());
  QPointer<QObject> handle(model.get());
  const std::optional<QVariant> v = co_await pharmacyDialogRun(context, "BatchPickerDialog", handle, {});
  if (!v) co_return std::nullopt;
  bool ok = false;
  const int index = v->toInt(&ok);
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
  const std::optional<QVariant> v = co_await pharmacyDialogRun(context, "RxSoftConfirmDialog", {}, props);
  co_return v && v->toBool();
}

QCoro::Task<std::optional<RxDraft>> WindowPharmacyDialogs::prescriptionSheet(QPointer<QQuickItem> context,
                                                                             QString productName, bool offline)
{
  auto model = std::make_unique<RxSheetModel>(productName, offline, PharmacyStrings::isArabic());
  QPointer<QObject> handle(model.get());
  const std::optional<QVariant> v = co_await pharmacyDialogRun(context, "RxSheet", handle, {});
  if (!v || !v->toBool()) co_return std::nullopt;
  co_return model->draft();
}

}  // namespace vel
