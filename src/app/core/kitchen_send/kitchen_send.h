#pragma once
// When the till sends kitchen tickets by hand (least form: the in-force test).
namespace vel {

class KitchenSend {
 public:
  // Manual kitchen sending is in force while its own setting is on, the
  // "kds" capability is enabled and the KITCHEN module is enabled. A failing
  // module test does not stop the kitchen.
  static bool inForce(bool ownSettingOn);
};

}  // namespace vel
