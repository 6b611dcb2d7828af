#pragma once
// The payment state holder. Small form: its initial state; checkout brings
// the rest.
#include "core/state/cubit.h"

namespace vel {

struct PaymentCubitState {
  bool operator==(const PaymentCubitState&) const = default;
};

class PaymentCubit : public Cubit<PaymentCubitState> {
  Q_OBJECT

 public:
  explicit PaymentCubit(QObject* parent = nullptr) : Cubit(PaymentCubitState{}, parent) {}
};

}  // namespace vel
