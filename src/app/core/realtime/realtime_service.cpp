#include "core/realtime/realtime_service.h"

namespace vel {

RealtimeService& RealtimeService::instance() {
  static RealtimeService* s = new RealtimeService();
  return *s;
}

}  // namespace vel
