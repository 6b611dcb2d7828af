#pragma once
// The main POS state holder, provided above every screen for the life of the
// process. Small form: the order mode and type, the payment method and the
// account-scoped reset; the main screen brings the rest.
#include <QtCore/QString>

#include <QCoroTask>

#include <functional>

#include "core/state/cubit.h"

namespace vel {

struct LayoutCubitState {
  int orderMode = 1;  // 0 table service, 1 take-away, 2 delivery
  QString orderType;
  QString paymentMethod = QStringLiteral("credit");
  QString paidAmount;
  // Raised by every reset of the account-scoped state.
  int accountResets = 0;
  // Sign-out progress: none, loggingOut, loggedOut.
  enum class Session { active, loggingOut, loggedOut };
  Session session = Session::active;
  bool operator==(const LayoutCubitState&) const = default;
};

class LayoutCubit : public Cubit<LayoutCubitState> {
  Q_OBJECT
  Q_PROPERTY(int orderMode READ orderMode NOTIFY stateChanged)

 public:
  explicit LayoutCubit(QObject* parent = nullptr) : Cubit(LayoutCubitState{}, parent) {}

  int orderMode() const { return state().orderMode; }
  void setOrderMode(int mode)
  {
    auto s = state();
    s.orderMode = mode;
    emitState(s);
  }
  void setOrderType(const QString& type)
  {
    auto s = state();
    s.orderType = type;
    emitState(s);
  }
  void resetPaymentFields()
  {
    auto s = state();
    s.paidAmount.clear();
    s.paymentMethod = QStringLiteral("credit");
    emitState(s);
  }
  // Signs the device out: resets the account-scoped state, tells the back
  // end in the background, forgets the session's preferences, the store
  // theme and the offline PIN verifier (layout_cubit_logout.cpp).
  QCoro::Task<void> logout();
  // Deletes this till's push-messaging token, the last step of the back
  // end's side of a sign-out. No push-messaging service exists on this
  // build, so the default completes at once; tests put their own here.
  static std::function<QCoro::Task<void>()>& deletePushToken();

  // minimal form until the placement lands
  QString pane() const { return minimalPane_; }
  bool hideOrder() const { return minimalHideOrder_; }
  void selectWidget(const QString& pane, bool hideOrder = false)
  {
    minimalPane_ = pane;
    minimalHideOrder_ = hideOrder;
  }
  QCoro::Task<void> products(QString query, int mode, bool refresh = false)
  {
    (void)query;
    (void)mode;
    (void)refresh;
    co_return;
  }
  // end of the minimal form

  // On sign-out or a change of store or branch.
  void resetAccountScopedState()
  {
    LayoutCubitState s;
    s.accountResets = state().accountResets + 1;
    emitState(s);
  }

 private:
  // minimal form until the placement lands
  QString minimalPane_ = QStringLiteral("menu");
  bool minimalHideOrder_ = false;
};

}  // namespace vel
