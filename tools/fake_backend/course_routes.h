#pragma once
// The courses of a placed order on the fake back end.
//
// POST "/api/store/order/<id>/courses/<n>/hold" holds course n of the seed's
// order back from the kitchen: n joins the order's "held_courses" (ascending,
// once) and the order's lines of that course read "kitchen_state" "held";
// ".../fire" sends it: n leaves "held_courses" and its lines read "sent".
// Both answer {"data": <the order>}. A course outside 1 to 9 is refused (422
// "invalid_course"), an unknown order answers 404. Seed knob
// "course_faults", a list whose first entry each request takes: "500"
// (answered 500), "no_order" ({"data": null}), "lose" (no answer at all).
namespace vtest {

class FakeBackend;

void installCourseRoutes(FakeBackend& backend);

}  // namespace vtest
