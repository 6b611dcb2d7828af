#pragma once
// Who may see a shift's money: a user holding "shift_z_report" sees the
// expected cash, the variance, the tally and the Z-report; anyone else counts
// the drawer blind.
namespace vel {

class CacheHelper;

struct ShiftRights {
  // The user signed in to `prefs` holds "shift_z_report" (owners hold every
  // right); false without a user or when the cached user cannot be read.
  static bool canViewShiftZ(const CacheHelper& prefs);
};

}  // namespace vel
