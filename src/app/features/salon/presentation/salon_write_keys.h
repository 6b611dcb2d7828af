#pragma once
// The "Idempotency-Key" of each salon write that has not been answered yet,
// by what it does and to which appointment ("confirm:ap-1"). The board, the
// ticket and the checkout share one book, so a write retried from another
// sheet after its answer was lost goes with the key of the first try and
// the back end acts once.
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QUuid>

namespace vel {

class SalonWriteKeys {
 public:
  // The kept key of `slot`, or a new one kept from now on.
  QString keyFor(const QString& slot)
  {
    auto it = keys_.find(slot);
    if (it == keys_.end()) it = keys_.insert(slot, QUuid::createUuid().toString(QUuid::WithoutBraces));
    return *it;
  }
  // Answered: the next write of the slot is a new one.
  void forget(const QString& slot) { keys_.remove(slot); }
  int size() const { return int(keys_.size()); }

 private:
  QHash<QString, QString> keys_;
};

}  // namespace vel
