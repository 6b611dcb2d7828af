/*
 * Looks up one barcode while a dialog is open and hands the outcome to whoever opened it.
 * showBarcodeLookupDialog() creates the model and waits for the window to close; meanwhile shown()
 * or lookup() starts run(), which ends in finish() or refuse(). finish() stores the result before
 * it asks the view to close, so that it can be read afterwards; refuse() leaves the dialog open
 * with an error and allows another try.
 */
#include "features/pharmacy/presentation/barcode_lookup_dialog.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include "core/errors/server_message_locale.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/scale/scale_label_strings.h"
#include "core/widgets/dialogs/window_dialog.h"
#include "features/pharmacy/data/pharmacy_repo.h"

namespace vel {

BarcodeLookupModel::BarcodeLookupModel(BarcodeLookupCall lookup, QString initialCode, QObject* parent)
    : QObject(parent), lookup_(std::move(lookup)), code_(std::move(initialCode))
{
}

void BarcodeLookupModel::setCode(const QString& code)
{
  if (code == code_) return;
  code_ = code;
  emit changed();
}

QString BarcodeLookupModel::title() const { return translate(QStringLiteral("Barcode scan")); }
QString BarcodeLookupModel::hint() const { return translate(QStringLiteral("Enter or scan barcode")); }
QString BarcodeLookupModel::searchText() const { return translate(QStringLiteral("Search")); }
QString BarcodeLookupModel::cancelText() const { return translate(QStringLiteral("Cancel")); }

void BarcodeLookupModel::shown()
{
  if (!code_.trimmed().isEmpty()) lookup();
}

void BarcodeLookupModel::lookup()
{
  const QString code = code_.trimmed();
  // busy_ allows one request at a time, and a stored result_ blocks another one between success
  // and the closing of the window.
  if (code.isEmpty() || busy_ || result_ || !lookup_) return;
  busy_ = true;
  error_.clear();
  emit changed();
  run(QPointer<BarcodeLookupModel>(this), lookup_, code);
}

// Static, with its arguments by value, so the coroutine does not need the model to live on: when
// the dialog is cancelled during a request the model is deleted, self turns null and the answer is
// dropped.
QCoro::Task<void> BarcodeLookupModel::run(QPointer<BarcodeLookupModel> self, BarcodeLookupCall lookup, QString code)
{
  const nlohmann::ordered_json miss{{"__barcode_miss", code.toStdString()}};
  try {
    std::optional<nlohmann::ordered_json> product = co_await lookup(code);
    if (!self) co_return;
    self->finish(product ? std::move(*product) : miss);
  } catch (const BarcodeLookupOfflineException&) {
    // Without the back end the caller's quick add still works.
    if (self) self->finish(miss);
  } catch (const ProductNotSoldInPosException&) {
    if (self) self->refuse(productNotSoldInPosMessage(), true);
  } catch (const InvalidScaleBarcodeException& e) {
    if (self) self->refuse(ScaleLabelStrings::scanFailure(e.errorCode, e.itemRef), true);
  } catch (...) {
    reportCaught(u"manual barcode lookup");
    if (self) self->refuse(translate(QStringLiteral("Lookup failed")), false);
  }
}

void BarcodeLookupModel::finish(nlohmann::ordered_json result)
{
  result_ = std::move(result);
  busy_ = false;
  emit changed();
  emit closeRequested();
}

void BarcodeLookupModel::refuse(QString text, bool select)
{
  // Both fields change before the signal, so a view that rereads them sees the error and the end
  // of the wait together.
  busy_ = false;
  error_ = std::move(text);
  emit changed();
  if (select) emit retypeRequested();
  else emit focusRequested();
}

QCoro::Task<std::optional<nlohmann::ordered_json>> showBarcodeLookupDialog(QPointer<QQuickItem> context,
                                                                          BarcodeLookupCall lookup,
                                                                          QString initialCode)
{
  if (!context) co_return std::nullopt;
  auto* model = new BarcodeLookupModel(std::move(lookup), std::move(initialCode));
  QPointer<BarcodeLookupModel> held(model);
  co_await runWindowDialog(context, "BarcodeLookupDialog", {}, QPointer<QObject>(model));
  std::optional<nlohmann::ordered_json> out;
  // The model has no parent, so it is deleted here. After a cancel its result is empty and the
  // caller gets none. deleteLater() leaves the deletion to the event loop, as one of the model's
  // signals may still be on the stack.
  if (held) {
    out = held->result();
    held->deleteLater();
  }
  co_return out;
}

}  // namespace vel
