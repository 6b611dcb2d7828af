#pragma once
// The till's registrations in the service locator (see setup()).
#include <memory>

namespace vel {

class AppProviders;
class ServiceLocator;
class TableOrderCubit;

// Makes the till's registrations in the locator of `holders`, once (a second
// call does nothing), over the repositories `holders` makes its holders
// with. Those stay the holders': the locator hands them out without owning
// them, and it goes with the holders.
void setup(AppProviders& holders);

// What the locator's TableOrderCubit factory builds: a new holder on the
// locator's TableOrderRepository, in its initial state. The root view builds
// its one holder the same way.
std::shared_ptr<TableOrderCubit> buildTableOrderCubit(ServiceLocator& locator);

}  // namespace vel
