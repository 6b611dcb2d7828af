#pragma once
// Product codes at the till: the quick add of a scanned code no product
// has and the product barcode sheet's writes, over the root's helper,
// preference store and reachability monitor. The menu opens both.
#include <memory>

#include "app_root/till_core.h"

namespace vel {

class ProductBarcodePorts;
class ScanQuickAddPorts;

class BarcodesModule final : public TillModule {
 public:
  explicit BarcodesModule(TillCore& core);
  ~BarcodesModule() override;

  ScanQuickAddPorts& scanQuickAdd() { return *scanQuickAdd_; }
  ProductBarcodePorts& productBarcodes() { return *productBarcodes_; }

 private:
  std::unique_ptr<ScanQuickAddPorts> scanQuickAdd_;
  std::unique_ptr<ProductBarcodePorts> productBarcodes_;
};

}  // namespace vel
