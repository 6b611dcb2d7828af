/*
 * Reads the collapsed flag from the preferences once, then answers from memory; a toggle flips,
 * stores and announces it.
 */
#include "features/home/presentation/pos_nav_collapse.h"

#include "core/helpers/cache_helper.h"

namespace vel {

bool PosNavCollapse::collapsed() const
{
  if (!collapsed_) collapsed_ = prefs_.getDataBool(kPrefKey).value_or(false);
  return *collapsed_;
}

void PosNavCollapse::toggle()
{
  // Goes through collapsed() so that a toggle before any read flips the saved value.
  collapsed_ = !collapsed();
  prefs_.putBool(kPrefKey, *collapsed_);
  emit collapsedChanged();
}

}  // namespace vel
