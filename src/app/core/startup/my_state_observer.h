#pragma once
// The observer of every state holder: the composition root owns the till's
// one and the start-up installs it. It only traces (category "vel.state",
// debug level); it takes no action.
#include "core/state/cubit.h"

namespace vel {

class MyStateObserver final : public CubitObserver {
 public:
  void onCreate(CubitBase* cubit) override;
  void onChange(CubitBase* cubit) override;
  void onError(CubitBase* cubit, const QString& error) override;
  void onClose(CubitBase* cubit) override;
};

}  // namespace vel
