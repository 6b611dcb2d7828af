/*
 * Passes the quick mute's fields out and splits the heartbeat's answer between the remote test
 * prints and the mute.
 */
#include "app_root/till_device_heartbeat.h"

#include "app_root/composition_root.h"
#include "features/printing/tools/remote_test_print_service.h"
#include "features/sounds/pos_quick_mute.h"

namespace vel {

nlohmann::ordered_json TillHeartbeatPeers::muteFields() { return mute_.heartbeatFields(); }

void TillHeartbeatPeers::applyAnswer(const nlohmann::ordered_json& body)
{
  if (body.contains("printer_tests") && root_.hasRemoteTestPrints()) root_.remoteTestPrints().offerAll(body["printer_tests"]);
  // Runs for every answer, with or without printer tests in it.
  mute_.applyRemote(body);
}

}  // namespace vel
