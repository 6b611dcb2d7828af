#pragma once
// The till-side LAN hub for kitchen screens (least form: its kitchen switch).
namespace vel {

class LanHub {
 public:
  // Kitchen tickets are served only while the "kds" capability and the
  // KITCHEN module are both enabled; any failure counts as off.
  static bool kitchenSwitchOn();
};

}  // namespace vel
