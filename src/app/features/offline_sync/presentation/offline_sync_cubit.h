#pragma once
// The offline order queue's state holder; one of the two app-wide holders
// created at start. Small form: an empty queue; the queue, its upload and
// retry timer arrive with offline sync.
#include "core/state/cubit.h"

namespace vel {

struct OfflineSyncState {
  int pending = 0;
  bool syncing = false;
  bool operator==(const OfflineSyncState&) const = default;
};

class OfflineSyncCubit : public Cubit<OfflineSyncState> {
  Q_OBJECT
  Q_PROPERTY(int pending READ pending NOTIFY stateChanged)
  Q_PROPERTY(bool syncing READ syncing NOTIFY stateChanged)

 public:
  explicit OfflineSyncCubit(QObject* parent = nullptr) : Cubit(OfflineSyncState{}, parent) {}
  int pending() const { return state().pending; }
  bool syncing() const { return state().syncing; }
};

}  // namespace vel
