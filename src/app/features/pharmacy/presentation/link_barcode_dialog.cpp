/*
 * Links a barcode to a product through a dialog whose field is filled by typing, the keyboard
 * scanner or a camera sheet. The three inputs end in the same code field, and submitting checks
 * it, then starts a coroutine that calls the repo. Success stores the linked code and message
 * before asking the dialog to close, because the opener reads both once the dialog has returned.
 * Any model can be destroyed while a coroutine waits, so each wait is followed by a check of a
 * QPointer before the model is touched again.
 */
#include "features/pharmacy/presentation/link_barcode_dialog.h"

#include <QtCore/QUuid>
#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/scanner/hid_barcode_scanner.h"
#include "core/widgets/dialogs/window_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/pharmacy/data/link_barcode_repo.h"

namespace vel {

namespace {

QString linkDigitsError() { return translate(QStringLiteral("Barcode must be digits only (6 to 20)")); }

// Only 0-9: Arabic-Indic and other digits are not barcode digits.
QString asciiDigitsIn(const QString& text)
{
  QString digits;
  for (const QChar c : text)
    if (c >= u'0' && c <= u'9') digits += c;
  return digits;
}

// Works by length: a single dropped character makes the filtered text shorter. Empty text passes,
// so callers have to check for it themselves.
bool asciiDigits(const QString& text) { return asciiDigitsIn(text).size() == text.size(); }

}  // namespace

bool isValidLinkBarcode(const QString& text)
{
  return text.size() >= 6 && text.size() <= LinkBarcodeModel::kMaxDigits && asciiDigits(text);
}

CameraScanModel::CameraScanModel(CodeDetectionSource* source, QObject* parent) : QObject(parent), source_(source)
{
  // Without a source nothing is connected, and cameraAvailable answers false.
  if (!source_) return;
  source_->setParent(this);
  connect(source_, &CodeDetectionSource::detected, this, &CameraScanModel::onDetect);
}

QString CameraScanModel::title() const { return translate(QStringLiteral("Scan barcode")); }
QString CameraScanModel::noCameraText() const { return translate(QStringLiteral("pharmacy.camera.none")); }

QString CameraScanModel::digitsOf(const QStringList& codes)
{
  // Later codes of the same detection are not looked at, even when the first holds no digits.
  if (codes.isEmpty()) return {};
  return asciiDigitsIn(codes.first().trimmed());
}

void CameraScanModel::onDetect(const QStringList& codes)
{
  // More detections may arrive before the sheet is gone; the first result stays and the close
  // signal is sent once.
  if (done_) return;
  const QString digits = digitsOf(codes);
  // A detection without digits leaves done_ unset, so the sheet stays open for the next one.
  if (digits.isEmpty()) return;
  done_ = true;
  result_ = digits;
  emit closeRequested();
}

LinkBarcodeModel::LinkBarcodeModel(LinkBarcodeRepo& repo, QString productId, QString currentBarcode, QObject* parent)
    : QObject(parent), repo_(repo), productId_(std::move(productId)), code_(std::move(currentBarcode))
{
}

QString LinkBarcodeModel::title() const { return translate(QStringLiteral("Link barcode")); }
QString LinkBarcodeModel::note() const
{
  return translate(QStringLiteral(
      "Scan with the camera, use the barcode scanner, or type the digits. Medicines linked to the Velmora catalog "
      "also help other pharmacies."));
}
QString LinkBarcodeModel::fieldLabel() const { return translate(QStringLiteral("Barcode")); }
QString LinkBarcodeModel::cameraTip() const { return translate(QStringLiteral("Scan barcode")); }
QString LinkBarcodeModel::saveText() const { return translate(QStringLiteral("Link barcode")); }
QString LinkBarcodeModel::cancelText() const { return translate(QStringLiteral("Cancel")); }

void LinkBarcodeModel::setCode(const QString& text)
{
  // Text equal to the model's ends here and keeps the error. Typing 12a stores 12 and sets the
  // message; if the field then writes 12 back, the message stays and no further signal is sent.
  if (busy_ || text == code_) return;
  QString digits = asciiDigitsIn(text);
  bool dropped = digits.size() != text.size();
  // An edit that is too long is refused as a whole, not cut: with 20 digits in the field a 21st
  // brings back the old 20, and so does a longer paste.
  if (digits.size() > kMaxDigits) {
    digits = code_;
    dropped = true;
  }
  code_ = digits;
  if (dropped) error_ = linkDigitsError();
  // The field shows the model: a dropped character comes back out of it.
  emit changed();
}

void LinkBarcodeModel::takeCode(const QString& code)
{
  if (busy_) return;
  const QString digits = code.trimmed();
  if (digits.isEmpty()) return;
  // Unlike typing, a scan is not filtered: 12A456 leaves the field as it was and only shows the
  // message.
  if (!asciiDigits(digits) || digits.size() > kMaxDigits) {
    setError(linkDigitsError());
    return;
  }
  code_ = digits;
  error_.clear();
  emit changed();
}

void LinkBarcodeModel::openCamera()
{
  if (!busy_) emit cameraRequested();
}

void LinkBarcodeModel::setError(QString text)
{
  error_ = std::move(text);
  emit changed();
}

void LinkBarcodeModel::submit()
{
  // Success clears busy_ again, so linked_ is what stops a second submit while the dialog is
  // closing.
  if (busy_ || linked_) return;
  const QString code = code_.trimmed();
  if (!isValidLinkBarcode(code)) {
    setError(linkDigitsError());
    return;
  }
  // Only the last submitted code is remembered. Retrying 123456 reuses its key, while submitting
  // 1234567 and then 123456 again makes a new key each time.
  if (code != keyCode_ || key_.isEmpty()) {
    keyCode_ = code;
    key_ = QStringLiteral("barcode-link-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  }
  // Set before run starts, because the coroutine runs at once up to its first wait, and a second
  // submit must already find the model busy.
  busy_ = true;
  error_.clear();
  emit changed();
  run(QPointer<LinkBarcodeModel>(this), repo_, productId_, code, key_);
}

QCoro::Task<void> LinkBarcodeModel::run(QPointer<LinkBarcodeModel> self, LinkBarcodeRepo& repo, QString productId,
                                        QString code, QString key)
{
  // The failure text is kept outside the try so that both catch branches share the one check of
  // self below. The function is static and takes its strings by value, so it needs nothing from
  // the model while it waits.
  QString failure;
  try {
    const QString message = co_await repo.link(productId, code, key);
    if (!self) co_return;
    self->busy_ = false;
    self->linked_ = code;
    self->message_ = message;
    emit self->changed();
    emit self->closeRequested();
    co_return;
  } catch (const LinkBarcodeFailed& e) {
    failure = e.text();
  } catch (...) {
    reportCaught(u"linking a barcode");
    failure = AppNotice::genericText();
  }
  if (!self) co_return;
  self->busy_ = false;
  self->setError(failure);
}

namespace {

// The camera sheet over the link dialog; its code goes into the field.
QCoro::Task<void> linkCameraSheet(QPointer<QQuickItem> context, CodeSourceFactory cameras,
                                  QPointer<LinkBarcodeModel> link)
{
  if (!context || !link) co_return;
  CodeDetectionSource* source = cameras ? cameras(nullptr) : nullptr;
  // The sheet opens even when there is no camera factory or it returns null. The model becomes the
  // source's parent, so deleting the model also deletes the source.
  auto* model = new CameraScanModel(source ? source : new NoCameraDetectionSource());
  QPointer<CameraScanModel> held(model);
  co_await runWindowDialog(context, "CameraScanSheet", {}, QPointer<QObject>(model));
  if (!held) co_return;
  const QString code = held->result();
  held->deleteLater();
  // The link dialog may have gone while the camera sheet was open. An empty code means the sheet
  // closed without a detection, and the field stays as it is.
  if (link && !code.isEmpty()) link->takeCode(code);
}

}  // namespace

QCoro::Task<std::optional<QString>> showLinkBarcodeDialog(QPointer<QQuickItem> context, LinkBarcodeParts parts,
                                                         QString productId, QString currentBarcode)
{
  if (!context) co_return std::nullopt;
  auto* model = new LinkBarcodeModel(parts.repo, std::move(productId), std::move(currentBarcode));
  QPointer<LinkBarcodeModel> held(model);
  // The model is also the connection's context object, so the connection ends with it. The lambda
  // holds a QPointer and not an owner, and starts the sheet without waiting for it.
  QObject::connect(model, &LinkBarcodeModel::cameraRequested, model, [context, cameras = parts.cameras, held] {
    linkCameraSheet(context, cameras, held);
  });
  std::optional<QString> linked;
  QString message;
  {
    // Only its own hook is cleared after: a sheet opened over this one may
    // have set another.
    const HeldScanCapture capture(parts.scanner, [held](const QString& code) {
      if (held) held->takeCode(code);
    });
    // The scanner capture lasts until the end of this block, so it covers the whole time the
    // dialog is open and is released before the result is read.
    co_await runWindowDialog(context, "LinkBarcodeDialog", {}, QPointer<QObject>(model));
  }
  if (held) {
    // Both values are copied out before the model is handed to deleteLater. If the model is
    // already gone, the result stays none.
    linked = held->linked();
    message = held->message();
    held->deleteLater();
  }
  // A blank message from the back end falls back to the standard text.
  if (linked && context && context->isVisible())
    AppNotice::success(context, message.trimmed().isEmpty() ? translate(QStringLiteral("Barcode linked")) : message);
  co_return linked;
}

}  // namespace vel
