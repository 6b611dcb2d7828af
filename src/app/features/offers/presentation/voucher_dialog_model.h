#pragma once
// The voucher dialog as QML sees it: the code is submitted once at a time
// (a second done key while one runs is ignored); success asks the view to
// close with the applied notice, a failure shows its text under the field.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CartPricing;

class VoucherDialogModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the voucher dialog's opener")
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(QString error READ error NOTIFY errorChanged)

 public:
  explicit VoucherDialogModel(CartPricing& pricing, QObject* parent = nullptr);
  ~VoucherDialogModel() override;

  bool busy() const { return busy_; }
  QString error() const { return error_; }

  // The field's text, or a scanned one (trimmed; a blank scan does nothing).
  Q_INVOKABLE void submit(const QString& code);
  Q_INVOKABLE void submitScanned(const QString& text);
  QCoro::Task<void> submitNow(QString code);

 signals:
  void busyChanged();
  void errorChanged();
  // The voucher was applied: close and show "offers.voucherApplied".
  void applied();

 private:
  CartPricing& pricing_;
  bool busy_ = false;
  QString error_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel
