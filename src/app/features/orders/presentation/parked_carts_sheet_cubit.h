#pragma once
// The parked carts sheet: the carts last loaded, with a recall and a delete
// for each. While a recall or a delete runs every control is off.
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "core/state/cubit.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "features/orders/data/parked_cart_store.h"
#include "features/orders/domain/live_cart.h"
#include "features/orders/presentation/parked_carts_list_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct ParkedCartsSheetState {
  std::vector<ParkedCart> carts;
  bool loading = true;
  bool busy = false;
  bool operator==(const ParkedCartsSheetState&) const = default;
};

class ParkedCartsSheetCubit : public Cubit<ParkedCartsSheetState> {
  Q_OBJECT
  QML_ELEMENT
  // The till's holders (ParkedCarts in QML), given before the sheet opens;
  // without them it lists nothing.
  Q_PROPERTY(vel::ParkedCartsContext* context READ context WRITE setContext)
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
  Q_PROPERTY(vel::RowListModel* carts READ cartsModel CONSTANT)
  // Who asks before a cart is deleted (the till's VoDialogPresenter, given
  // as dialogs); without one nothing is deleted.
  Q_PROPERTY(vel::VoDialogPresenter* dialogs READ dialogs WRITE setDialogs NOTIFY dialogsChanged)

 public:
  // For QML, which gives the context next.
  explicit ParkedCartsSheetCubit(QObject* parent = nullptr);
  ParkedCartsSheetCubit(ParkedCartStore& store, LiveCart& cart, SellScreen& sell, QObject* parent = nullptr);

  ParkedCartsContext* context() const { return context_; }
  // The sheet works on the context's store, live cart and sell state.
  void setContext(ParkedCartsContext* context);

  bool loading() const { return state().loading; }
  bool busy() const { return state().busy; }
  bool empty() const { return state().carts.empty(); }
  ParkedCartsListModel* carts() { return &rows_; }
  RowListModel* cartsModel() { return &rows_; }
  VoDialogPresenter* dialogs() const { return dialogs_; }
  void setDialogs(VoDialogPresenter* dialogs);

  Q_INVOKABLE void open() { reload(); }
  Q_INVOKABLE void recall(const QString& id) { recallCart(id); }
  Q_INVOKABLE void remove(const QString& id) { removeCart(id); }
  // The sheet went away: nothing is shown from here any more.
  Q_INVOKABLE void close() { shown_ = false; }

  QCoro::Task<void> reload();
  QCoro::Task<void> recallCart(QString id);
  QCoro::Task<void> removeCart(QString id);

 signals:
  // Shown inside the sheet. kind: a NoticeKind.
  void notice(int kind, const QString& key, const QStringList& args);
  // The cart is in the live cart: close the sheet and say so under it.
  void recalled();
  void dialogsChanged();

 private:
  std::optional<ParkedCart> find(const QString& id) const;
  void setBusy(bool busy);

  QPointer<ParkedCartsContext> context_;
  ParkedCartStore* store_ = nullptr;
  LiveCart* cart_ = nullptr;
  SellScreen* sell_ = nullptr;
  ParkedCartsListModel rows_;
  // The root's; a sheet that outlives it deletes nothing.
  QPointer<VoDialogPresenter> dialogs_;
  bool shown_ = true;
};

// The chip of the cart panel: how many carts are parked; it reloads the
// list every minute while it is shown, which also uploads carts parked
// offline.
class ParkedCartsChipModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The till's holders (ParkedCarts in QML), given before the chip starts.
  Q_PROPERTY(vel::ParkedCartsContext* context READ context WRITE setContext)
  Q_PROPERTY(int count READ count NOTIFY countChanged)
  Q_PROPERTY(bool shown READ shown NOTIFY countChanged)
  Q_PROPERTY(QString text READ text NOTIFY countChanged)

 public:
  static constexpr qint64 kReloadMs = 60'000;

  // For QML, which gives the context next; without one it counts nothing.
  explicit ParkedCartsChipModel(QObject* parent = nullptr);
  ParkedCartsChipModel(ParkedCartStore& store, QObject* parent);

  ParkedCartsContext* context() const { return context_; }
  // The chip counts the context's store.
  void setContext(ParkedCartsContext* context);

  int count() const { return store_ ? store_->count() : 0; }
  bool shown() const { return count() >= 1; }
  QString text() const;
  bool isReloading() const { return timer_.isActive(); }

  // The chip is on screen: count, load, then a load every minute.
  Q_INVOKABLE void start();

 signals:
  void countChanged();

 private:
  void loadNow();
  void follow(ParkedCartStore* store);

  QPointer<ParkedCartsContext> context_;
  // The root's; a chip that outlives it counts nothing.
  QPointer<ParkedCartStore> store_;
  ClockTimer timer_;
};

}  // namespace vel
