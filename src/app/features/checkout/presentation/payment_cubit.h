#pragma once
// The pay page selector: which pay method page the pay screen shows. One for
// the process, made by the composition root, so the chosen page survives
// between sales: the after-payment clean-up sets it to the card page, a
// change of order mode and the card terminal's fall-back to the cash page.
#include <QtCore/QtGlobal>

#include "core/state/cubit.h"

namespace vel {

// The pages, also the pay methods of the pay screen's method table.
enum class PayPage { card = 0, cash = 1, points = 2, qr = 3, instapay = 4 };

struct PaymentCubitState {
  // The first state, then one of its own for every page change.
  enum class Kind { PaymentInitial, ChangeButtonState };
  Kind kind = Kind::PaymentInitial;
  int index = 0;
  // A new value on every change, also to the page already shown, so that
  // everything reading the page rebuilds.
  quint64 serial = 0;
  bool operator==(const PaymentCubitState&) const = default;
};

class PaymentCubit : public Cubit<PaymentCubitState> {
  Q_OBJECT
  Q_PROPERTY(int index READ index NOTIFY stateChanged)

 public:
  explicit PaymentCubit(QObject* parent = nullptr) : Cubit(PaymentCubitState{}, parent) {}

  int index() const { return state().index; }
  Q_INVOKABLE void changeState(int index)
  {
    PaymentCubitState next;
    next.kind = PaymentCubitState::Kind::ChangeButtonState;
    next.index = index;
    next.serial = state().serial + 1;
    emitState(next);
  }
};

}  // namespace vel
