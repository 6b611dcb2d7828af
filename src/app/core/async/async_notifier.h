#pragma once
#include <QObject>

namespace vel {

// A one-shot signal for coroutines to await: it fires once per piece of work,
// never in bursts, which is the only safe way to await a signal with QCoro 0.8.
class AsyncNotifier : public QObject {
  Q_OBJECT
 signals:
  void fired();
};

}  // namespace vel
