#pragma once
// The till's registrations in the service locator (see setup()).
#include <memory>

namespace vel {

class TableOrderCubit;

// Makes the till's registrations in the service locator, once per process;
// a second call does nothing.
void setup();

// What the locator's TableOrderCubit factory builds: a new holder on the
// locator's TableOrderRepository, in its initial state. The root view builds
// its one holder the same way.
std::shared_ptr<TableOrderCubit> buildTableOrderCubit();

}  // namespace vel
