#pragma once
// What the device heartbeat carries of the till: the quick mute's state out,
// and its answer back to the quick mute (a remote unmute) and to the remote
// test prints.
#include "features/printing/scan/device_heartbeat.h"

namespace vel {

class CompositionRoot;
class PosQuickMute;

class TillHeartbeatPeers final : public HeartbeatPeers {
 public:
  // Both outlive the peers.
  TillHeartbeatPeers(PosQuickMute& mute, CompositionRoot& root) : mute_(mute), root_(root) {}
  nlohmann::ordered_json muteFields() override;
  void applyAnswer(const nlohmann::ordered_json& body) override;

 private:
  PosQuickMute& mute_;
  CompositionRoot& root_;
};

}  // namespace vel
