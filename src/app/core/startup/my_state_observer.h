#pragma once
// The process-wide observer of every state holder, installed at start-up.
// It only traces (category "vel.state", debug level); it takes no action.
#include "core/state/cubit.h"

namespace vel {

class MyStateObserver final : public CubitObserver {
 public:
  static MyStateObserver& instance();
  void onCreate(CubitBase* cubit) override;
  void onChange(CubitBase* cubit) override;
  void onError(CubitBase* cubit, const QString& error) override;
  void onClose(CubitBase* cubit) override;
};

}  // namespace vel
