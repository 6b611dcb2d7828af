#include "features/orders/presentation/cart_autosave_start.h"

#include "core/i18n/app_i18n.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/domain/cart_autosaver.h"

namespace vel {

void CartAutosaveStart::componentComplete()
{
  CartAutosaver* autosaver = ParkedCartsContext::app().autosaver;
  if (autosaver && autosaver->restoreAtStart())
    AppNotice::showGlobal(translate(QStringLiteral("cart.autosave.restored")), NoticeKind::success);
}

}  // namespace vel
