#pragma once
// The order feed's replay before each catch-up: the offline queue's upload,
// when sales are waiting, so they reach the back end before the feed pulls
// what changed.
#include <QtCore/QPointer>

#include "core/realtime/sync_listener.h"

namespace vel {

class OfflineSyncCubit;

class OfflineOutboxReplay final : public OutboxReplay {
 public:
  explicit OfflineOutboxReplay(OfflineSyncCubit& cubit);
  QCoro::Task<void> replay() override;

 private:
  QPointer<OfflineSyncCubit> cubit_;
};

}  // namespace vel
