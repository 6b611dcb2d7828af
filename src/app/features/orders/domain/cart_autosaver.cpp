/*
 * Links the live cart's change signal to the autosave slot through a single-shot timer, and reads
 * the slot back at start. The timer, the lifecycle signals and a finished restore all write
 * through saveNow, which takes the cart and the sell mode as they stand at that moment.
 */
#include "features/orders/domain/cart_autosaver.h"

#include <QtGui/QGuiApplication>

#include "features/orders/data/cart_autosave.h"

namespace vel {

CartAutosaver::CartAutosaver(CacheHelper& prefs, LiveCart& cart, SellScreen& sell, QObject* parent)
    : QObject(parent), prefs_(prefs), cart_(cart), sell_(sell), debounce_(this)
{
  debounce_.setSingleShot(true);
  debounce_.setInterval(kDebounceMs);
  connect(&debounce_, &ClockTimer::timeout, this, [this] { saveNow(); });
  connect(&cart_, &LiveCart::changed, this, [this] {
    // Starting again while the timer runs puts the save off, so it comes once the cart has been
    // still for kDebounceMs.
    if (!restoring_) debounce_.start();
  });
}

QFuture<bool> CartAutosaver::saveNow()
{
  // An immediate save takes the place of the pending one, which would only write the same cart
  // again.
  debounce_.stop();
  return CartAutosave::save(prefs_, cart_.customer(), sell_.sellMode(), cart_.draft(), cart_.couponDiscount());
}

void CartAutosaver::attachLifecycle()
{
  // Under an application that is not a QGuiApplication the cast gives null, and neither signal is
  // connected.
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return;
  connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden || state == Qt::ApplicationInactive)
      saveNow();
  });
  connect(app, &QCoreApplication::aboutToQuit, this, [this] { saveNow(); });
}

bool CartAutosaver::restoreAtStart()
{
  auto saved = CartAutosave::peek(prefs_);
  if (!saved || cart_.hasLines()) return false;
  const bool delivery = saved->mode == 2;
  const QString type = delivery ? QStringLiteral("delivery") : sell_.retailOrderType();
  SelectedOrderModel draft = saved->order;
  draft.orderType = type;
  draft.tableId.reset();
  // The restore itself makes the cart emit changed; the flag keeps that from starting the timer,
  // as the save below covers it.
  restoring_ = true;
  sell_.setSellMode(delivery ? 2 : 1);
  sell_.setOrderType(type);
  const bool ok = cart_.restoreParkedCart(draft, saved->customer, saved->couponDiscount);
  restoring_ = false;
  if (!ok) return false;
  // Written again from the restored cart: the slot is never empty while
  // the cart it holds is open.
  saveNow();
  emit restored();
  return true;
}

}  // namespace vel
