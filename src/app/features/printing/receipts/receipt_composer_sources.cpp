/*
 * Answers the receipt composer's questions from what the running till holds. The session and the
 * branch are looked up in the preference store at each call, while the logo, the link and the card
 * rows are handed on to helpers shared with the rest of the till. Those helpers may be null, and
 * each such call then gives a plain fallback instead of failing.
 */
#include "features/printing/receipts/receipt_composer_sources.h"

#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/time/clock.h"
#include "features/card_terminal/card_receipt_lines.h"
#include "features/printing/services/receipt_link_resolver.h"
#include "features/printing/services/store_logo_cache.h"

namespace vel {

// The slashes are cut once here, so a path starting with "/" can be appended directly; an address
// ending in "//" takes two passes.
TillReceiptComposerSources::TillReceiptComposerSources(const CacheHelper& prefs, std::shared_ptr<StoreLogoCache> logos,
                                                       std::shared_ptr<ReceiptLinkResolver> links,
                                                       QString publicSiteAddress,
                                                       std::shared_ptr<CardReceiptLines> cards)
    : prefs_(prefs), logos_(std::move(logos)), links_(std::move(links)), site_(std::move(publicSiteAddress)),
      cards_(std::move(cards)) {
  while (site_.endsWith(QLatin1Char('/'))) site_.chop(1);
}

std::optional<LoginModel> TillReceiptComposerSources::session() {
  const std::shared_ptr<const LoginModel> user = CachingData::getCachedUserData(prefs_);
  if (!user) return std::nullopt;
  // A copy, so the composer's session does not depend on the shared cached one staying alive.
  return *user;
}

// The branch the till was signed into ("branchId", which its requests name
// too): a user of several branches with none of their own gets no branch
// line without it.
std::optional<QString> TillReceiptComposerSources::preferredBranchId() {
  // A blank value counts as unset: "branchId" of two spaces and "branch_id" of " 7 " give "7".
  for (const char* key : {"branchId", "branch_id"})
    if (const std::optional<QString> id = prefs_.getDataString(QString::fromLatin1(key)); id && !id->trimmed().isEmpty())
      return id->trimmed();
  return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> TillReceiptComposerSources::loadLogo() {
  if (!logos_) co_return std::nullopt;
  co_return co_await logos_->load();
}

// The id is taken by value because the coroutine may suspend, and a reference could outlive the
// caller's string.
QCoro::Task<std::optional<QString>> TillReceiptComposerSources::receiptLink(QString orderId) {
  if (!links_) co_return std::nullopt;
  co_return co_await links_->resolve(orderId);
}

std::vector<ReceiptCardLine> TillReceiptComposerSources::cardLines(const QString& orderId, bool arabic,
                                                                   const std::vector<CardPayment>& server) {
  if (!cards_) return CardReceiptLines::fromServer(server, arabic);
  return cards_->forOrder(orderId, arabic, server);
}

QString TillReceiptComposerSources::publicSiteAddress() { return site_; }

QDateTime TillReceiptComposerSources::now() { return Clock::now(); }

}  // namespace vel
