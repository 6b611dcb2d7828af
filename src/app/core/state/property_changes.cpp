#include "core/state/property_changes.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QMetaProperty>
#include <QtCore/QObject>

namespace vel {

PropertyChanges::PropertyChanges(QObject* object) : object_(object) {
  const QMetaObject* meta = object->metaObject();
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
    const QMetaProperty p = meta->property(i);
    if (!p.hasNotifySignal() || p.isConstant()) continue;
    properties_.append(i);
    last_.append(p.read(object));
  }
}

void PropertyChanges::notify() {
  const QMetaObject* meta = object_->metaObject();
  // Every value is read before any signal goes out: a handler that reads
  // another property sees the new state throughout.
  QList<int> changed;
  for (qsizetype n = 0; n < properties_.size(); ++n) {
    QVariant now = meta->property(properties_[n]).read(object_);
    if (now == last_[n]) continue;
    last_[n] = std::move(now);
    changed.append(properties_[n]);
  }
  QList<int> sent;
  for (int i : changed) {
    const QMetaMethod signal = meta->property(i).notifySignal();
    // Two properties may share a signal; it goes out once.
    if (sent.contains(signal.methodIndex())) continue;
    sent.append(signal.methodIndex());
    signal.invoke(object_, Qt::DirectConnection);
  }
}

}  // namespace vel
