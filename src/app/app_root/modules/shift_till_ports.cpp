/*
 * Carries out what the shift console and the payment gate ask for, using the root's own services:
 * dialogs and manager prompts, moves between routes and panes, the offline queue and the cart.
 * Most of the work is coroutines that wait for a person or the network, so objects that may vanish
 * meanwhile are held by QPointer or shared pointer. Navigation errors are caught and reported, so
 * that leaving the console still goes on to pop the routes. Once ShiftModule's destructor has
 * called rootGone, screenShown answers false to whatever resumes late.
 */
#include "app_root/modules/shift_till_ports.h"

#include "app_root/modules/card_terminal_module.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <QCoroFuture>
#include <QCoroTask>

#include "app_root/app_providers.h"
#include "app_root/modules/home_module.h"
#include "app_root/modules/offline_sync_module.h"
#include "app_root/till_core.h"
#include "core/currency/currency_cubit.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/observability/report_caught.h"
#include "core/routes/app_router.h"
#include "core/routes/json_route_arg.h"
#include "core/session/manager_check.h"
#include "core/ui/app_window.h"
#include "core/utils/json_readers.h"
#include "core/widgets/dialogs/window_dialog.h"
#include "features/cart/presentation/kitchen/cart_kitchen_send.h"
#include "features/cart/presentation/kitchen/kitchen_ticket_placer.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/offline_sync/data/offline_order_store.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"
#include "features/orders/presentation/approval/manager_approval_host.h"
#include "features/shift/domain/shift_guard.h"
#include "features/shift/domain/shift_rights.h"
#include "features/shift/presentation/cash_movement/cash_movement_model.h"
#include "features/shift/presentation/console/shift_open_orders_sheet.h"

namespace vel {

namespace {

// A manager's PIN checked by the back end for `permission`.
QCoro::Task<std::optional<QString>> shiftManagerCheck(QPointer<HttpHelper> http, QString permission, QString approverId,
                                                     QString pin)
{
  // The helper may be gone by the time the PIN is typed. That has to give a text, because an empty
  // answer means the manager was accepted.
  if (!http) co_return translate(QStringLiteral("pettyCash.failed"));
  const HttpResult r = co_await postManagerCheck(*http, permission, approverId, pin);
  if (r.ok()) co_return std::nullopt;
  const QString refused = AppNotice::messageFor(r.failure());
  co_return refused;
}

// The store of the user signed in to `prefs`, when known.
std::optional<QString> shiftSignedInStore(const CacheHelper& prefs)
{
  try {
    const auto login = CachingData::getCachedUserData(prefs);
    // An empty store id counts as unknown. Returned as it is, it would differ from every sale's
    // real store, and unsentSales would leave those sales out.
    if (login && login->user && login->user->storeId && !login->user->storeId->isEmpty()) return login->user->storeId;
  } catch (...) {
    // A login that cannot be read is reported and treated as an unknown store, which makes
    // unsentSales count the sales of all stores.
    reportCaught(u"the signed-in store for the unsent sales");
  }
  return std::nullopt;
}

}  // namespace

void TillShiftMachine::revealCartPanel() { home_.cartPanel().revealIfHidden(); }

// Read at each call, so amounts follow the currency the holder has at that moment.
int TillShiftMachine::currencyDecimals() const { return core_.providers().currencyCubit()->decimals(); }

TillShiftPorts::TillShiftPorts(TillCore& core, HomeModule& home, OfflineSyncModule& offlineSync,
                               CardTerminalModule& cards, QObject* parent)
    : ShiftConsolePorts(parent), core_(core), home_(home), offlineSync_(offlineSync), machine_(core, home),
      cards_(cards)
{
  // Passed on for each state change of the currency holder, without comparing the old and new code
  // here.
  connect(core.providers().currencyCubit(), &CubitBase::stateChanged, this, &ShiftConsolePorts::currencyChanged);
}

ShiftGuard& TillShiftPorts::guard() { return core_.providers().shiftGuard(); }
ShiftRepo& TillShiftPorts::repo() { return core_.providers().shiftRepo(); }
QString TillShiftPorts::currencyCode() { return core_.providers().currencyCubit()->code(); }
bool TillShiftPorts::canViewShiftZ() { return ShiftRights::canViewShiftZ(core_.prefs()); }
bool TillShiftPorts::arabic() { return I18n::instance().isArabic(); }

QCoro::Task<bool> TillShiftPorts::online()
{
  const QPointer<NetStatus> net(&core_.netStatus());
  co_return co_await net->checkInternet();
}

void TillShiftPorts::notice(const QString& text, NoticeKind kind) { AppNotice::showGlobal(text, kind); }

QCoro::Task<std::optional<QVariant>> TillShiftPorts::showDialog(QByteArray type, QVariantMap properties, QObject* model)
{
  QQuickWindow* window = appWindow();
  // Without a window there is nowhere to show the dialog, so the caller gets the empty answer at
  // once.
  if (!window) co_return std::nullopt;
  // The window's content and the model may both be destroyed while the dialog is open, so neither
  // is held by a plain pointer across the wait.
  const QPointer<QQuickItem> context(window->contentItem());
  const QPointer<QObject> shown(model);
  co_return co_await runWindowDialog(context, std::move(type), std::move(properties), shown);
}

QCoro::Task<bool> TillShiftPorts::askManager(ShiftManagerAsk ask, Verifier verify)
{
  ManagerApprovalRequest request;
  request.title = ask.title;
  request.message = ask.message;
  request.permission = ask.permission;
  // The prompt hands over one result, while the console's check takes approver and PIN apart. The
  // check is captured by copy, so it does not depend on this coroutine's parameter.
  const ManagerApprovalPrompt::Verifier verifier = [verify](ManagerApprovalResult result) {
    return verify(result.approverId, result.pin);
  };
  const QPointer<ManagerApprovalHost> approvals(&core_.approvals());
  co_return co_await approvals->ask(std::move(request), verifier);
}

QCoro::Task<std::optional<ShiftCardReconciliation>> TillShiftPorts::reconcileCards(QString shiftId,
                                                                                   std::optional<QDateTime> openedAt)
{
  const QPointer<CardReconciliationSheet> sheet(&cards_.reconciliationSheet());
  const std::optional<CardReconciliationAnswer> answer = co_await sheet->run(std::move(shiftId), std::move(openedAt));
  // There are three outcomes: no answer from the sheet gives nullopt, an answer without a result
  // gives a value whose json is left unset, and an answer with a result carries it as JSON.
  if (!answer) co_return std::nullopt;
  ShiftCardReconciliation out;
  if (answer->result) out.json = answer->result->toJson();
  co_return out;
}

// The unsent sales' gate asks afresh each time: no earlier unlock counts.
QCoro::Task<bool> TillShiftPorts::approveUnsentSales(QString title, QString detail)
{
  ManagerApprovalRequest request;
  request.title = translate(QStringLiteral("shift.manager.title"));
  request.message = title + u'\n' + detail;
  // The permission shown in the request and the one sent with the PIN below must be the same, or
  // the manager would be checked for another right than the one asked for.
  request.permission = QStringLiteral("order_void");
  const QPointer<HttpHelper> http(&core_.http());
  // Holds the helper weakly, as the prompt can stay open for long; shiftManagerCheck refuses when
  // it is gone.
  const ManagerApprovalPrompt::Verifier verifier = [http](ManagerApprovalResult result) {
    return shiftManagerCheck(http, QStringLiteral("order_void"), result.approverId, result.pin);
  };
  const QPointer<ManagerApprovalHost> approvals(&core_.approvals());
  co_return co_await approvals->ask(std::move(request), verifier);
}

void TillShiftPorts::popToFirst()
{
  AppRouter& router = core_.router();
  // With three routes open this pops twice. The break matters when a pop is refused: canPop could
  // stay true and the loop would never end.
  while (router.canPop())
    if (!router.pop()) break;
}

void TillShiftPorts::leaveToSale(bool pushedAsRoute)
{
  AppRouter& router = core_.router();
  // A pushed console only uncovers what lay beneath it. If it was pushed but nothing can be
  // popped, the call goes on to the sale pane like an unpushed one.
  if (pushedAsRoute && router.canPop()) {
    router.pop();
    return;
  }
  // The error stops here so that popToFirst below still runs and the console's route does not stay
  // on top.
  try {
    home_.navigation().selectId(QStringLiteral("menu"));
  } catch (...) {
    reportCaught(u"the sale pane after the shift console");
  }
  popToFirst();
}

void TillShiftPorts::goToOrders()
{
  try {
    home_.navigation().openOrdersTab();
  } catch (...) {
    reportCaught(u"the orders pane from the shift console");
  }
  popToFirst();
}

// A report that is not a JSON object, such as null or an array, is replaced by an empty object, so
// the page always receives an object.
void TillShiftPorts::openZreport(const nlohmann::ordered_json& report)
{
  // As JSON: the payments and refunds keep the order the back end wrote.
  core_.router().push(QStringLiteral("/zreport"),
                      QVariant::fromValue(JsonRouteArg{report.is_object() ? report : nlohmann::ordered_json::object()}));
}

QCoro::Task<int> TillShiftPorts::unsentSales()
{
  // The shared pointer keeps the store alive while its orders are being read.
  const std::shared_ptr<OfflineOrderStore> store = offlineSync_.store();
  const std::optional<QString> mine = shiftSignedInStore(core_.prefs());
  int count = 0;
  try {
    // A queue that cannot be read holds what nobody knows: at least one
    // sale not sent, never none.
    const std::optional<std::vector<QueuedOrder>> queued = co_await store->orders();
    if (!queued) co_return 1;
    for (const QueuedOrder& q : *queued) {
      // Whatever is not synced counts as unsent, whatever other status it has.
      if (QueuedOrderStatus::normalized(q.status) == QueuedOrderStatus::synced) continue;
      // A sale is left out only when both stores are known and differ. Signed in to store 7, with
      // unsent sales of store 7, of store 9 and of no store, the count is 2; with no known store
      // it is 3.
      if (q.storeId && mine && *q.storeId != *mine) continue;
      ++count;
    }
  } catch (...) {
    reportCaught(u"counting the unsent offline sales");
    // The count reached so far is dropped for the same 1 as an unreadable queue, so a result of 1
    // may also stand for an unknown number.
    co_return 1;
  }
  co_return count;
}

QCoro::Task<void> TillShiftPorts::uploadUnsentSales()
{
  const QPointer<OfflineSyncCubit> cubit(&offlineSync_.cubit());
  // The result of the upload is not returned, so a caller that needs to know what is left must ask
  // unsentSales again.
  co_await cubit->syncNow();
}

QCoro::Task<bool> TillShiftPorts::confirm(ConfirmRequest request)
{
  const std::shared_ptr<VoDialogPresenter> dialogs = core_.dialogs();
  co_return co_await dialogs->confirm(std::move(request));
}

QCoro::Task<std::optional<ShiftOpenOrdersChoice>> TillShiftPorts::openOrdersSheet(ShiftOpenOrdersBlock block,
                                                                                  QString currencyCode)
{
  // Passes on the sheet's own task instead of awaiting it. The language is read once, as the sheet
  // is opened.
  return showShiftOpenOrdersSheet(*this, std::move(block), std::move(currencyCode), arabic());
}

QCoro::Task<void> TillShiftPorts::cashMovements(QString currencyCode, QString shiftId)
{
  CashMovementOpening opening;
  opening.currencyCode = std::move(currencyCode);
  opening.shiftId = std::move(shiftId);
  return showCashMovementDialog(*this, std::move(opening));
}

QCoro::Task<void> TillShiftPorts::pushConsole()
{
  // Finishes only when the pushed route is gone, which may be while the root is closing;
  // screenShown tells the caller which case it is in.
  co_await core_.router().pushUntilGone(QStringLiteral("/shift?pushed=1"));
}

// The cart to the kitchen without payment: in manual kitchen send only its
// lines not sent yet; otherwise the cart placed as a pending, unpaid order.
QCoro::Task<void> TillShiftPorts::sendUnpaidToKitchen()
{
  AppProviders& p = core_.providers();
  const QPointer<OrderDetailsCubit> cart(p.orderDetailsCubit());
  // An empty or missing cart ends the call without a notice.
  if (!cart || cart->cart().products.empty()) co_return;
  KitchenSend& kitchen = core_.kitchenSend();
  // All three must hold for the short way. In automatic mode, or in manual mode with a pending
  // count of 0, the call goes on to place the cart as an order below.
  if (CartKitchenSend* send = p.cartKitchenSend(); send && send->manual() && send->pendingCount() > 0) {
    send->send();
    co_return;
  }
  // Must come before the copy on the next line, since the draft would not pick up notes flushed
  // into the cart afterwards.
  cart->flushKitchenNotesForSubmit();
  SelectedOrderModel draft = cart->cart();
  const QString badge = cart->badgerField().trimmed();
  // Status, payment and badge are set on the draft alone, so the cart on screen keeps its own
  // values.
  draft.status = QStringLiteral("pending");
  draft.paymentStatus = QStringLiteral("pending");
  draft.holdForApproval = false;
  // The badge is trimmed first: " 12 " is sent as "12", and a field of blanks as "1".
  draft.badger = badge.isEmpty() ? QStringLiteral("1") : badge;
  // Lives in this coroutine's frame, so it lasts until the order has been answered.
  KitchenTicketPlacer placer(*p.layoutCubit(), kitchen, core_.http());
  const CreateOrderResult result = co_await placer.createOrder(std::move(draft));
  // Only an error that brings a text is shown; an error with a blank message and the other
  // outcomes give no notice here.
  if (result.outcome == CreateOrderOutcome::error && !result.message.trimmed().isEmpty())
    AppNotice::showGlobal(result.message, NoticeKind::error);
}

bool TillShiftPorts::selectShiftPane()
{
  try {
    // A pane missing from the visible ones is not selected. The false result, also given after an
    // exception, tells the caller that the shift is not on screen this way.
    if (!home_.navigation().visibleIds().contains(QStringLiteral("shift"))) return false;
    home_.navigation().selectId(QStringLiteral("shift"));
    return true;
  } catch (...) {
    reportCaught(u"the shift pane from the stale-shift warning");
    return false;
  }
}

// The flag is tested first, so the window is not looked up once the root is going. The payment
// gate shares ownership of these ports and can keep them alive after the module, which is why a
// flag is needed.
bool TillShiftPorts::screenShown() { return !rootGone_ && appWindow() != nullptr; }

}  // namespace vel
