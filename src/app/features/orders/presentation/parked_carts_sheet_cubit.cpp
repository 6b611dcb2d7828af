/*
 * Runs the parked carts sheet and the chip that counts them, both on a store given directly or
 * through a context. The sheet loads carts into its state and row model; a recall claims a cart
 * from the store before restoring it, and a delete asks first. The work waits on coroutines, so
 * the sheet checks that it still exists before it goes on. The chip follows the store's count
 * signal and reloads on a timer.
 */
#include "features/orders/presentation/parked_carts_sheet_cubit.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

ParkedCartsSheetCubit::ParkedCartsSheetCubit(QObject* parent) : Cubit(ParkedCartsSheetState{}, parent), rows_(this) {}

ParkedCartsSheetCubit::ParkedCartsSheetCubit(ParkedCartStore& store, LiveCart& cart, SellScreen& sell,
                                             QObject* parent)
    : Cubit(ParkedCartsSheetState{}, parent), store_(&store), cart_(&cart), sell_(&sell), rows_(this)
{
}

void ParkedCartsSheetCubit::setDialogs(VoDialogPresenter* dialogs)
{
  if (dialogs_ == dialogs) return;
  dialogs_ = dialogs;
  emit dialogsChanged();
}

// A null context clears all three pointers, after which reload and recallCart return at once.
void ParkedCartsSheetCubit::setContext(ParkedCartsContext* context)
{
  context_ = context;
  store_ = context ? context->store() : nullptr;
  cart_ = context ? context->cart() : nullptr;
  sell_ = context ? context->sell() : nullptr;
}

std::optional<ParkedCart> ParkedCartsSheetCubit::find(const QString& id) const
{
  for (const auto& c : state().carts)
    if (c.id == id) return c;
  return std::nullopt;
}

void ParkedCartsSheetCubit::setBusy(bool busy)
{
  auto s = state();
  s.busy = busy;
  emitState(std::move(s));
}

QCoro::Task<void> ParkedCartsSheetCubit::reload()
{
  if (!store_) co_return;
  QPointer<ParkedCartsSheetCubit> self(this);
  std::vector<ParkedCart> carts = co_await store_->load();
  if (!self) co_return;
  // The rows take a copy before the carts move into the state, so the model is already current
  // when the state change is announced.
  rows_.setCarts(carts);
  auto s = state();
  s.carts = std::move(carts);
  s.loading = false;
  emitState(std::move(s));
}

// Checks what needs no store first: the live cart must be empty and the sell mode must match the
// parked cart's. Only then is the cart claimed.
QCoro::Task<void> ParkedCartsSheetCubit::recallCart(QString id)
{
  if (state().busy) co_return;
  const auto listed = find(id);
  if (!listed || !cart_ || !sell_) co_return;
  if (cart_->hasLines()) {
    emit notice(int(NoticeKind::info), QStringLiteral("hold.cartBusy"), {});
    co_return;
  }
  if (listed->mode != sell_->sellMode()) {
    emit notice(int(NoticeKind::info), QStringLiteral("hold.wrongMode"),
                {ParkedCartsListModel::modeLabel(listed->mode)});
    co_return;
  }
  QPointer<ParkedCartsSheetCubit> self(this);
  // Taken before the wait, so a claim and its putBack reach the same store even if the context
  // changes meanwhile.
  ParkedCartStore* store = store_;
  LiveCart* cart = cart_;
  setBusy(true);
  const ClaimResult claimed = co_await store->claim(*listed);
  if (!self || !shown_) co_return;
  // An ok answer without a cart counts as a failure too. The reload then brings the list up to
  // date, so a cart taken elsewhere can leave it.
  if (claimed.status != ClaimStatus::ok || !claimed.cart) {
    setBusy(false);
    emit notice(int(NoticeKind::info),
                claimed.status == ClaimStatus::gone ? QStringLiteral("hold.gone") : QStringLiteral("hold.needsInternet"),
                {});
    co_await reload();
    co_return;
  }
  bool restored = false;
  // Checked again because lines may have been added to the live cart during the claim.
  if (!cart->hasLines())
    restored = cart->restoreParkedCart(claimed.cart->order, claimed.cart->customer, claimed.cart->couponDiscount);
  // The recall is confirmed only once the cart is really restored; a remote cart that was claimed
  // but not restored goes back to the store.
  if (restored) store->confirmLocalRecall(*listed);
  else if (listed->isRemote) co_await store->putBack(claimed.cart->asRemote());
  if (!self || !shown_) co_return;
  setBusy(false);
  if (restored) emit recalled();
  else emit notice(int(NoticeKind::info), QStringLiteral("hold.cartBusy"), {});
}

QCoro::Task<void> ParkedCartsSheetCubit::removeCart(QString id)
{
  if (state().busy) co_return;
  const auto listed = find(id);
  if (!listed) co_return;
  // A guarded pointer, since the presenter belongs to others; without one the delete ends here.
  QPointer<VoDialogPresenter> dialogs = dialogs_;
  if (!dialogs) co_return;
  QPointer<ParkedCartsSheetCubit> self(this);
  ConfirmRequest ask;
  ask.title = translate(QStringLiteral("hold.deleteConfirm"));
  ask.confirmLabel = translate(QStringLiteral("hold.delete"));
  ask.message = listed->preview();
  ask.icon = QStringLiteral("delete");
  ask.tone = VoTone::danger;
  const bool confirmed = co_await dialogs->confirm(ask);
  if (!confirmed || !self || !shown_) co_return;
  setBusy(true);
  const bool removed = co_await store_->remove(*listed);
  if (!self) co_return;
  setBusy(false);
  // A refused delete leaves the list as it was and only tells the user.
  if (removed) co_await reload();
  else emit notice(int(NoticeKind::info), QStringLiteral("hold.needsInternet"), {});
}

// ---- the chip ----

ParkedCartsChipModel::ParkedCartsChipModel(QObject* parent) : QObject(parent), timer_(this)
{
  // Only sets the pace; the timer runs from start onwards.
  timer_.setInterval(kReloadMs);
  connect(&timer_, &ClockTimer::timeout, this, [this] { loadNow(); });
}

// The delegated constructor wires the timer before the store is followed.
ParkedCartsChipModel::ParkedCartsChipModel(ParkedCartStore& store, QObject* parent) : ParkedCartsChipModel(parent)
{
  follow(&store);
}

void ParkedCartsChipModel::setContext(ParkedCartsContext* context)
{
  context_ = context;
  follow(context ? context->store() : nullptr);
}

// Drops the old store's signals before taking the new one, so only one store drives the chip. The
// signal at the end makes bindings read the new count, which is 0 without a store.
void ParkedCartsChipModel::follow(ParkedCartStore* store)
{
  if (store_ == store) return;
  if (store_) disconnect(store_, nullptr, this, nullptr);
  store_ = store;
  if (store_) connect(store_, &ParkedCartStore::countChanged, this, &ParkedCartsChipModel::countChanged);
  emit countChanged();
}

QString ParkedCartsChipModel::text() const
{
  return translate(QStringLiteral("hold.chip"), {QString::number(count())});
}

// Does nothing without a store, so the context must be set before this call.
void ParkedCartsChipModel::start()
{
  if (!store_) return;
  store_->refreshCount();
  loadNow();
  timer_.start();
}

void ParkedCartsChipModel::loadNow()
{
  // The count the store learns is what the chip shows.
  if (!store_) return;
  // The store goes in as a parameter, which the coroutine keeps in its own frame. A capture would
  // die with the temporary lambda at the end of this statement, while the load may still be
  // waiting.
  [](ParkedCartStore* store) -> QCoro::Task<void> { co_await store->load(); }(store_.data());
}

}  // namespace vel
