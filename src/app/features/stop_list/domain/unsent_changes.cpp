/*
 * Lists the queued changes in words and empties the queue, reading it first because nothing can be
 * listed once it is cleared. No scope is compared, so the whole queue goes, not only the changes
 * of one account.
 */
#include "features/stop_list/domain/unsent_changes.h"

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stop_list/data/pending_ops_queue.h"

namespace vel {

QString unsentChangesList(const std::vector<PendingOp>& ops) {
  QStringList parts;
  for (const PendingOp& op : ops) {
    const QString target = translateNamed(
        op.kind == QLatin1String("product") ? QStringLiteral("stock.kind.product") : QStringLiteral("stock.kind.option"),
        {{QStringLiteral("id"), op.id}});
    // A stored word that is no known state is shown as it stands, so its change is still listed.
    const auto state = itemStateFromWire(op.state);
    parts << target + QStringLiteral(": ") + (state ? translate(itemStateLabelKey(*state)) : op.state);
  }
  return parts.join(QStringLiteral(", "));
}

QString dropUnsentChangesAtSignOut(CacheHelper& prefs) {
  const std::vector<PendingOp> ops = PendingOpsQueue::read(prefs);
  QString text;
  if (!ops.empty()) {
    text = translateNamed(QStringLiteral("stock.unsentAtSignOut"), {{QStringLiteral("list"), unsentChangesList(ops)}});
    AppNotice::showGlobal(text, NoticeKind::warning);
  }
  PendingOpsQueue::clear(prefs);
  return text;
}

}  // namespace vel
