/*
 * Lets the pay screen, the sale completion and their sheets run without a till, printer or window.
 * A test sets plain public fields, drives the real code, and then reads the lists and counters the
 * port calls filled. The till's method, paid text and draft serve both as input and as result,
 * because the code under test writes them back through the setters. Texts come back as their keys,
 * so expectations need no translation. The coroutine ports answer at once, except a placement that
 * a test chooses to hold open.
 */
#pragma once
// Stand-ins for the pay screen's and the sale completion's side of the
// till: an in-memory main state and cart draft, the completion's ports, a
// success view and a split sheet that record what they were given.
#include <QCoroSignal>
#include <QCoroTask>
#include <QtCore/QStringList>

#include <vector>

#include "core/async/async_notifier.h"
#include "features/checkout/domain/pay_sale_completion.h"
#include "features/checkout/domain/payment_amounts.h"
#include "features/checkout/domain/payment_completion.h"
#include "features/checkout/presentation/pay_screen_model.h"

namespace vtest {

// Amounts are worked out from paid and total on each call and nothing is cached, so a test may
// change either field between two calls and the next read follows.
class PayTillDouble final : public vel::PayScreenPorts {
 public:
  QString payMethod() override { return method; }
  void setPayMethod(const QString& m) override { method = m; }
  QString paidText() override { return paid; }
  void setPaidText(const QString& text) override { paid = text; }
  QString paymentNote() override { return note; }
  void setPaymentNote(const QString& text) override { note = text; }
  // Only counted: there is no stored result to recompute here.
  void changeResult() override { ++recomputed; }
  vel::Decimal totalDue() override { return total; }
  // Paid text that does not parse counts as nothing paid, so the whole total stays due.
  vel::Decimal remainingDue() override
  {
    const auto p = vel::PaymentAmounts::parsePaid(paid);
    return p ? vel::PaymentAmounts::remainingDue(*p, total) : total;
  }
  vel::Decimal change() override
  {
    const auto p = vel::PaymentAmounts::parsePaid(paid);
    return p ? vel::PaymentAmounts::change(*p, total) : vel::Decimal();
  }
  bool hasValidPaid() override
  {
    const auto p = vel::PaymentAmounts::parsePaid(paid);
    // The amount must be above a default Decimal as well as cover the total, so a typed zero is
    // refused even for a total of zero. With the total of 50, "50.00" is valid and "10.00" is not.
    return p && *p > vel::Decimal() && vel::PaymentAmounts::coversTotal(*p, total);
  }
  bool placing() override { return placingNow; }
  vel::PayDraftFields draftFields() override { return draft; }
  // Replaces the whole draft, which place() later records. The written list keeps each version in
  // order, so a test can look at a value that a later write replaced.
  void writeDraftFields(const vel::PayDraftFields& f) override
  {
    draft = f;
    written.push_back(f);
    ++writes;
  }
  void flushKitchenNotes() override {}
  QString pagerText() override { return pager; }
  void setPagerText(const QString& text) override { pager = text; }
  bool optionsChosen() override { return chosen; }
  void setOptionsChosen(bool c) override { chosen = c; }
  QString tableName() override { return table; }
  // The cart has no lines of its own: a total of zero stands for an empty cart.
  bool hasLines() override { return total > vel::Decimal(); }
  QString continuedOrderId() override { return continued; }
  // The draft, the split flag and the paid text are recorded before any wait, so the three lists
  // show what the caller had set when it asked, and their size counts the calls even while one is
  // still held.
  QCoro::Task<vel::PayPlacement> place(bool splitPayment) override
  {
    placed.push_back(draft);
    placedSplit.push_back(splitPayment);
    placedPaid.push_back(paid);
    placingNow = true;
    // A held placement stays suspended until the test emits release.fired. The signal is not
    // remembered, so it has to be emitted after the placement has reached this wait; seeing
    // placingNow true is the sign of that.
    if (hold) co_await qCoro(&release, &vel::AsyncNotifier::fired);
    placingNow = false;
    // A copy is filled in so that outcome stays a template for the next placement. The method and
    // payment status come from the draft as it stands after the wait, and an outcome without a
    // sale is returned unchanged.
    vel::PayPlacement out = outcome;
    if (out.sale) {
      out.sale->method = draft.method;
      out.sale->paymentStatus = draft.paymentStatus;
    }
    co_return out;
  }
  bool retailMode() override { return false; }
  bool restaurantExtras() override { return extras; }
  bool kitchenSendShown() override { return kitchenShown; }
  bool branchRunsKds() override { return kds; }
  bool qrPayEnabled() override { return qr; }
  bool trainingMode() override { return training; }
  bool cardDetailsRequired() override { return detailsRequired; }
  bool online() override { return isOnline; }
  bool englishUi() override { return english; }
  bool arabicUi() override { return !english; }
  QString currencyCode() override { return currency; }
  QString text(const QString& key, const QStringList& args) override
  {
    // Arguments stay visible behind the key: the key "k" with "a" and "b" gives "k(a,b)", and
    // without arguments just "k".
    return args.isEmpty() ? key : key + u'(' + args.join(u',') + u')';
  }
  void notice(vel::PayNotice, const QString& text) override { notices << text; }
  void returnToOrigin() override { ++returns; }
  QCoro::Task<bool> confirmSplit() override { co_return splitConfirmed; }
  void copyText(const QString& text) override { copied << text; }
  bool payScreenShown() override { return shown; }

  // A placed sale of this total.
  void placesAs(const char* orderId)
  {
    outcome.kind = vel::PayPlacement::Kind::placed;
    vel::PaySaleReport sale;
    sale.orderId = QString::fromLatin1(orderId);
    sale.total = total;
    outcome.sale = sale;
  }

  QString method = QStringLiteral("credit");
  QString paid;
  QString note;
  vel::Decimal total = vel::Decimal(50);
  QString currency = QStringLiteral("SAR");
  vel::PayDraftFields draft;
  QString pager;
  bool chosen = false;
  QString table;
  QString continued;
  bool extras = true;
  bool kitchenShown = true;
  bool kds = false;
  bool training = false;
  bool detailsRequired = false;
  bool isOnline = true;
  bool qr = false;
  bool english = true;
  bool shown = true;
  bool splitConfirmed = true;
  bool placingNow = false;
  bool hold = false;
  vel::AsyncNotifier release;
  vel::PayPlacement outcome;
  std::vector<vel::PayDraftFields> placed;
  std::vector<vel::PayDraftFields> written;
  std::vector<bool> placedSplit;
  QStringList placedPaid;
  QStringList notices;
  QStringList copied;
  int recomputed = 0;
  int writes = 0;
  int returns = 0;
};

// With the defaults nothing prints and no kitchen is involved; a test switches on just the
// neighbour it is about.
class PaySalePortsDouble final : public vel::PaySalePorts {
 public:
  QString currencyCode() override { return QStringLiteral("SAR"); }
  int currencyDecimals() override { return 2; }
  bool englishUi() override { return true; }
  bool arabicUi() override { return false; }
  QString text(const QString& key) override { return key; }
  void notice(vel::PayNotice, const QString& text) override { notices << text; }
  void returnToOrigin() override { ++returns; }
  void kickDrawer() override { ++drawerKicks; }
  QCoro::Task<bool> autoPrints() override { co_return autoPrint; }
  QCoro::Task<bool> printerConfigured() override { co_return configured; }
  void printReceipt(const vel::PaySaleReport& sale, QString label, bool reprint) override
  {
    // One entry reads order, label, then how it was asked for, for example "950|Cash|auto" or
    // "950|Cash|reprint".
    prints << sale.orderId + u'|' + label + (reprint ? QStringLiteral("|reprint") : QStringLiteral("|auto"));
  }
  void previewReceipt(const vel::PaySaleReport& sale, QString) override { previews << sale.orderId; }
  void printKitchenTicket(const vel::PaySaleReport& sale) override { tickets << sale.orderId; }
  // Both the switch and at least one line on the sale are needed, so a report without lines never
  // concerns the kitchen here.
  bool kitchenRelevant(const vel::PaySaleReport& sale) override { return kitchen && !sale.lines.empty(); }
  bool kitchenScreensOnline() override { return screensOnline; }
  QCoro::Task<bool> kitchenTicketPrintsByItself() override
  {
    // Counted because whether the question was put at all can matter as much as the answer.
    ++ticketAsks;
    co_return ticketByItself;
  }
  void freeTable(const QString& orderId, const QString& tableCode) override
  {
    // A sale without a table leaves no entry, so an empty list means that no table was freed.
    if (!tableCode.isEmpty()) freed << orderId + u'@' + tableCode;
  }
  void closeTable(const QString& tableCode) override { closed << tableCode; }
  void recordReprint(const vel::PaySaleReport& sale) override { reprintEvents << sale.orderId; }
  bool openExternal(const QUrl& url) override
  {
    // The address is recorded even when opens is false, so a refused opening can still be checked.
    opened << url;
    return opens;
  }

  bool autoPrint = false;
  bool configured = false;
  bool kitchen = false;
  bool screensOnline = false;
  bool ticketByItself = false;
  int ticketAsks = 0;
  bool opens = true;
  QStringList notices, prints, previews, tickets, freed, closed, reprintEvents;
  QList<QUrl> opened;
  int returns = 0;
  int drawerKicks = 0;
};

class SuccessViewDouble final : public vel::PaidSuccessShower {
 public:
  QCoro::Task<void> show(vel::PaidSuccessRequest request) override
  {
    // The view returns as soon as the request is stored, so a caller awaiting it carries on at
    // once as if the cashier had already left it.
    shown.push_back(std::move(request));
    co_return;
  }
  std::vector<vel::PaidSuccessRequest> shown;
};

class SplitSheetDouble final : public vel::SplitTenderOpener {
 public:
  QCoro::Task<vel::SplitTenderResult> show(vel::SplitTenderRequest request) override
  {
    requests.push_back(request);
    // The answer is whatever result held when the sheet was opened; set it before the code under
    // test asks.
    co_return result;
  }
  vel::SplitTenderResult result;
  std::vector<vel::SplitTenderRequest> requests;
};

// The QR wait: answers what the test set, records what it was asked.
class QrWaitDouble final : public vel::QrWaitOpener {
 public:
  QCoro::Task<std::optional<vel::QrWaitResult>> show(vel::QrWaitRequest request) override
  {
    requests.push_back(request);
    co_return result;
  }
  // Empty unless set: the wait then ends without a result.
  std::optional<vel::QrWaitResult> result;
  std::vector<vel::QrWaitRequest> requests;
};

// The claims need no neighbours.
class ClaimsOnlyPorts final : public vel::CompletionPorts {
 public:
  // The till counts as open, but no order reads, no cart continues and nothing prints, so a
  // completion built on these ports is useful for its claims and little else.
  bool contextMounted() override { return true; }
  bool isArabic() override { return false; }
  QString currencyCode() override { return QStringLiteral("SAR"); }
  void kickDrawer() override {}
  QCoro::Task<std::optional<vel::SettledOrder>> readOrder(QString) override { co_return std::nullopt; }
  vel::PaidSuccessIds localIds(const QString&) override { return {}; }
  std::optional<std::pair<QString, QString>> cartContinues(const QString&) override { return std::nullopt; }
  void freeTable(bool, const QString&, const QString&) override {}
  void resetOrderContext() override {}
  QString translateOrderType(const QString& type) override { return type; }
  QCoro::Task<bool> autoPrints() override { co_return false; }
  QCoro::Task<bool> printerConfigured() override { co_return false; }
  QCoro::Task<void> printReceipt(nlohmann::ordered_json, QString, QString, bool, bool) override { co_return; }
  QCoro::Task<void> showPaidSuccess(vel::PaidSuccessRequest) override { co_return; }
};

}  // namespace vtest
