#pragma once
// The till's registrations in the service locator (see setup()).
#include <memory>

namespace vel {

class AppProviders;
class TableOrderCubit;

// Makes the till's registrations in the service locator, once per locator
// (a second call does nothing), over the repositories `holders` makes its
// holders with; the registrations keep them.
void setup(const std::shared_ptr<AppProviders>& holders);

// What the locator's TableOrderCubit factory builds: a new holder on the
// locator's TableOrderRepository, in its initial state. The root view builds
// its one holder the same way.
std::shared_ptr<TableOrderCubit> buildTableOrderCubit();

}  // namespace vel
