#pragma once
// The running till's answers to the receipt composer: the cached session and
// branch preference, the store logo cache, the receipt link resolver, the
// card slip rows and the store's public site address.
#include <memory>

#include "features/printing/receipts/receipt_composer.h"

namespace vel {

class CacheHelper;
class StoreLogoCache;
class ReceiptLinkResolver;
class CardReceiptLines;

class TillReceiptComposerSources final : public ReceiptComposerSources {
 public:
  // The session and the branch are read from `prefs`, which outlives the
  // sources; the card rows come from `cards` (the back end's payment alone
  // without it).
  TillReceiptComposerSources(const CacheHelper& prefs, std::shared_ptr<StoreLogoCache> logos,
                             std::shared_ptr<ReceiptLinkResolver> links, QString publicSiteAddress,
                             std::shared_ptr<CardReceiptLines> cards = nullptr);
  std::optional<LoginModel> session() override;
  std::optional<QString> preferredBranchId() override;
  QCoro::Task<std::optional<QByteArray>> loadLogo() override;
  QCoro::Task<std::optional<QString>> receiptLink(QString orderId) override;
  std::vector<ReceiptCardLine> cardLines(const QString& orderId, bool arabic,
                                         const std::vector<CardPayment>& server) override;
  QString publicSiteAddress() override;
  QDateTime now() override;

 private:
  const CacheHelper& prefs_;
  std::shared_ptr<StoreLogoCache> logos_;
  std::shared_ptr<ReceiptLinkResolver> links_;
  QString site_;
  std::shared_ptr<CardReceiptLines> cards_;
};

}  // namespace vel
