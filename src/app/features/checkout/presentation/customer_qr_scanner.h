#pragma once
// The customer QR scanner sheet: the first usable code it sees closes it,
// once. A detection without readable text is ignored and the sheet stays.
// On a till without a camera the sheet says so and takes the code from its
// text field (a hand-held scanner types it, Enter takes it).
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

#include "features/checkout/domain/pay_customers.h"

namespace vel {

class CustomerQrScanner : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
  Q_PROPERTY(bool cameraAvailable READ cameraAvailable NOTIFY openChanged)
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString hint READ hint CONSTANT)

 public:
  explicit CustomerQrScanner(PayCustomerPorts& ports, QObject* parent = nullptr);

  bool isOpen() const { return source_ != nullptr; }
  bool cameraAvailable() const { return source_ && source_->available(); }
  QString title() const;
  QString hint() const;
  CodeDetectionSource* source() const { return source_; }

  // Opens the sheet (a new camera source). Answered by `finished`.
  void open();
  // The camera view's detection: the first code, trimmed.
  void onDetect(const QStringList& codes);
  // The text field's Enter.
  Q_INVOKABLE void submitTyped(const QString& text);
  // The close button.
  Q_INVOKABLE void close();

 signals:
  void openChanged();
  // Once per opening: the code, or none when closed without one.
  void finished(std::optional<QString> code);

 private:
  void end(std::optional<QString> code);

  PayCustomerPorts& ports_;
  QPointer<CodeDetectionSource> source_;
  bool taken_ = false;
};

}  // namespace vel
