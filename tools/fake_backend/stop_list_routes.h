#pragma once
// The availability paths of the fake back end: GET "/store/stop-list" and
// the stop paths of products and options. POST on "/store/product/:id/stop"
// (or "/store/option/:id/stop") puts the target on the stop list
// ("sold_out_today" when the body says "mode": "sold_out_today", else
// "stopped"); DELETE takes it off. The list lives in the seed's "stop_list"
// ({"data": [...], "options": [...]}), so a test may preset it.
namespace vtest {

class FakeBackend;

void installStopListRoutes(FakeBackend& backend);

}  // namespace vtest
