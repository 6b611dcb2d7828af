/*
 * Answers each port call from public fields a test sets beforehand, and appends what the dialog
 * asked for to public lists the test reads afterwards. The coroutine ports finish at once, except
 * the kitchen print and the payment collection, which can be made to wait on one shared notifier.
 * Firing release lets go of whatever waits on it, so a print and a collection held together also
 * end together. The cubit is kept by reference and must outlive this object.
 */
#pragma once
// The order details dialog's ports as a test gives them: the rights, the
// store's modules and kitchen screens it is told, and a record of the
// prints, kitchen copies and notices the dialog asked for.
#include <QtCore/QStringList>
#include <QCoroSignal>

#include <memory>
#include <vector>

#include "core/async/async_notifier.h"
#include "features/orders/presentation/details/order_details_dialog.h"
#include "features/orders/presentation/order_action_cubit.h"

namespace orders_test {

class DetailsTestPorts final : public vel::OrderDetailsDialogPorts {
 public:
  explicit DetailsTestPorts(vel::OrderActionCubit& actions) : actions_(actions) {}
  vel::OrderActionCubit& orderActions() override { return actions_; }
  QString currencyCode() override { return QStringLiteral("SAR"); }
  bool kitchenOrTablesModule() override { return kitchenModule; }
  bool coursesShown() override { return courses; }
  vel::KitchenScreens kitchenScreens() override { return kitchen; }
  bool userHolds(const QString& permission) override { return rights.contains(permission); }
  std::shared_ptr<vel::VoDialogPresenter> dialogs() override { return presenter; }
  QCoro::Task<void> reprintReceipt(vel::Orders order) override {
    // An order without an id is recorded as an empty string, so the number of entries still
    // matches the number of reprints.
    reprinted << order.id.value_or(QString());
    co_return;
  }
  QCoro::Task<vel::KitchenCopyOutcome> printKitchenCopy(vel::KitchenCopyTicket ticket) override {
    tickets.push_back(ticket);
    // Raised before the possible wait and lowered after it, so it reads 1 while a single print is
    // held and 0 once that print is done.
    ++printing;
    // Held until the test lets it finish, so a second tap meets it running.
    if (holdPrint) co_await qCoro(&release, &vel::AsyncNotifier::fired);
    --printing;
    // Read after the wait, so a test can still choose the answer while the print is held.
    co_return outcome;
  }
  void markPaperPrinted(const QString& orderId) override { paperPrinted << orderId; }
  QCoro::Task<void> printRefundReceipt(vel::RefundReceipt receipt) override {
    refundSlips.push_back(std::move(receipt));
    co_return;
  }
  void showQueuedNotice() override { ++queuedNotices; }
  void notice(const QString& text, int) override { notices << text; }
  void noticeWithAction(const QString& text, const QString& actionLabel, std::function<void()> action) override {
    notices << text + " [" + actionLabel + "]";
    // Stored, not run: a test presses the button by calling lastAction. A later plain notice
    // leaves it in place.
    lastAction = std::move(action);
  }
  std::function<void()> lastAction;
  QCoro::Task<vel::OrderCollectOutcome> collectPayment(vel::SplitTenderRequest request) override {
    collects.push_back(request);
    // Held until the test lets it finish, so a second tap meets it running.
    if (holdCollect) co_await qCoro(&release, &vel::AsyncNotifier::fired);
    co_return collectAnswer;
  }
  std::optional<QString> activeShiftId() override { return shiftId; }
  QCoro::Task<void> recordPayOut(QString shift, vel::Decimal amount, QString reason) override {
    payOuts.push_back({shift, amount, reason});
    co_return;
  }
  vel::EditProductList addableProducts() override {
    // The lambda owns this copy, so its count and indexes stay matched even if the test changes
    // products later.
    const std::vector<std::shared_ptr<vel::Products>> list = products;
    return vel::EditProductList{int(list.size()), [list](int i) { return list.at(std::size_t(i)); }};
  }
  QCoro::Task<std::optional<vel::Decimal>> askWeight(QPointer<QQuickItem>, std::shared_ptr<vel::Products> product,
                                                     QString name) override {
    // Recorded as "id/name"; a null product or one without an id gives "/name".
    weighed << (product && product->id ? *product->id : QString()) + QLatin1Char('/') + name;
    co_return weight;
  }

  bool kitchenModule = true;
  bool courses = true;
  vel::KitchenScreens kitchen = vel::KitchenScreens::none;
  QStringList rights{QStringLiteral("order_create")};
  std::shared_ptr<vel::VoDialogPresenter> presenter;
  // Read once per print, so clearing it does not free a print already waiting; only release does.
  bool holdPrint = false;
  vel::AsyncNotifier release;
  int printing = 0;
  vel::KitchenCopyOutcome outcome = vel::KitchenCopyOutcome::printed;
  QStringList reprinted, paperPrinted, notices;
  std::vector<vel::KitchenCopyTicket> tickets;
  std::vector<vel::RefundReceipt> refundSlips;
  int queuedNotices = 0;
  bool holdCollect = false;
  vel::OrderCollectOutcome collectAnswer;
  std::vector<vel::SplitTenderRequest> collects;
  std::optional<QString> shiftId;
  struct PayOut {
    QString shiftId;
    vel::Decimal amount;
    QString reason;
  };
  std::vector<PayOut> payOuts;
  // What "Add product" offers, and the weight the weight entry answers.
  std::vector<std::shared_ptr<vel::Products>> products;
  std::optional<vel::Decimal> weight;
  QStringList weighed;

 private:
  vel::OrderActionCubit& actions_;
};

}  // namespace orders_test
