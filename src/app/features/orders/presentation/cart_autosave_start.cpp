#include "features/orders/presentation/cart_autosave_start.h"

#include <QtCore/QFuture>

#include "core/i18n/app_i18n.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/domain/cart_autosaver.h"

namespace vel {

void CartAutosaveStart::componentComplete()
{
  CartAutosaver* autosaver = context_ ? context_->autosaver() : nullptr;
  if (autosaver && autosaver->restoreAtStart())
    AppNotice::showGlobal(translate(QStringLiteral("cart.autosave.restored")), NoticeKind::success);
}

bool commitOpenCartAutosave(CartAutosaver* autosaver)
{
  if (!autosaver) return false;
  QFuture<bool> written = autosaver->saveNow();
  // The preference writer completes on its own thread, so waiting here
  // cannot hold up the write it waits for.
  written.waitForFinished();
  return written.resultCount() > 0 && written.result();
}

}  // namespace vel
