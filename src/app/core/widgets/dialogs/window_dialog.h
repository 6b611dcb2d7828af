#pragma once
// A QML dialog opened over the window of the screen that asks, awaited until
// it answers. The view gets `reply` (it calls reply.take(value) once as it
// closes, undefined when dismissed), `model` when one is given, and the
// properties named.
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>

#include <optional>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class WindowDialogReply : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  Q_INVOKABLE void take(const QVariant& value);
  bool answered() const { return answered_; }
  QVariant value() const { return value_; }

 signals:
  void done();

 private:
  bool answered_ = false;
  QVariant value_;
};

// None when dismissed, when the view went away, or when `type` cannot be
// made (the reason is logged).
QCoro::Task<std::optional<QVariant>> runWindowDialog(QPointer<QQuickItem> context, QByteArray type,
                                                     QVariantMap properties, QPointer<QObject> model = {});

}  // namespace vel
