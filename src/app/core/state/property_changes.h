#pragma once
// Per-property change signals for a view model whose properties all read
// one state: after each change of that state, notify() reads every
// property that has a notify signal and emits that signal for those whose
// value differs from the last reading. QML then re-evaluates only the
// bindings of what changed, not every binding on the model at each key
// press.
#include <QtCore/QList>
#include <QtCore/QVariant>

class QObject;

namespace vel {

class PropertyChanges {
 public:
  // Reads the properties of `object`'s own class (not its bases') now.
  explicit PropertyChanges(QObject* object);

  void notify();

 private:
  QObject* object_;
  QList<int> properties_;
  QList<QVariant> last_;
};

}  // namespace vel
