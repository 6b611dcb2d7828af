#pragma once
// Approval of devices waiting to join the store (least form: who may approve).
namespace vel {

class CacheHelper;
class StoreCapabilities;

class DeviceApprovalService {
 public:
  // True only while the "devices" capability of `caps` is on, the store lets
  // this till manage devices and the signed-in user holds "device_manage"
  // (owners hold every permission). No cached user in `prefs`, or one that
  // cannot be read, gives false.
  static bool canApprove(StoreCapabilities& caps, const CacheHelper& prefs);
};

}  // namespace vel
