#pragma once
// Every route of the fake back end, as the program serves the demo café:
// what the run script's till and a road walked as a new cashier meet.
namespace vtest {

class FakeBackend;

void installDemoRoutes(FakeBackend& backend);

}  // namespace vtest
