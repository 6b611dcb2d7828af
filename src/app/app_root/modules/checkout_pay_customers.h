#pragma once
// The pay screens' customers in the running till: each lookup is a
// PointsCubit of its own over the till's customer repository, the attach
// goes to the live cart, the code reader is the device's (this till has no
// camera: the scanner sheet takes typed or wedge-scanned codes). And what a
// retail quick sale needs after its placement: the drawer and the receipt.
#include <memory>

#include "features/checkout/domain/pay_customers.h"
#include "features/checkout/presentation/retail_receipt_flow.h"

namespace vel {

class AppProviders;
struct CheckoutTill;
struct PlacementReport;
struct PaySaleReport;

std::shared_ptr<PayCustomerPorts> makeTillPayCustomers(AppProviders& providers);
std::shared_ptr<RetailSalePorts> makeTillRetailSalePorts(CheckoutTill& root);

}  // namespace vel
