#pragma once
// Calls into the native plugins the program registered with the engine host:
// a named channel, a method name and a QVariant argument.
#include <QString>
#include <QVariant>

namespace vel {

struct MethodResult {
  enum class Status { Success, Error, NotImplemented };

  Status status = Status::NotImplemented;
  QVariant value;        // the reply on success
  QString errorCode;     // on error
  QString errorMessage;  // on error, or why nothing answered
  QVariant errorDetails;

  bool ok() const { return status == Status::Success; }

  static MethodResult success(QVariant value = {});
  static MethodResult error(QString code, QString message = {}, QVariant details = {});
  static MethodResult notImplemented(QString why = {});
};

class MethodChannel {
 public:
  explicit MethodChannel(QString name);

  const QString& name() const { return name_; }

  // Synchronous, on the UI thread. Without an engine the result is
  // NotImplemented.
  MethodResult invoke(const QString& method, const QVariant& arguments = {}) const;

 private:
  QString name_;
};

}  // namespace vel
