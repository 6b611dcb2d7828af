#pragma once
// The salon's routes of the fake back end, over the seed like a database:
// "salon_services", "salon_staff" and "appointments" (each as stored, with
// "starts_at" and "ends_at" in UTC). A seeded appointment with
// "starts_today_at" ("HH:mm") and "minutes" is dated when the routes are
// installed: today at that local time, ending that many minutes later.
//
//   GET   "/api/store/services"?active_only=1   the seed's services
//   GET   "/api/store/services/:id/recipe"      the stock one performance of
//         the service uses: the seed's "salon_recipes" by service id (empty
//         for a service without one, 404 for an unknown service)
//   GET   "/api/store/salon/staff"              the seed's staff
//   GET   "/api/store/pos/appointments/today"   today's (local date), in the
//         stored order
//   PATCH "/api/store/appointments/:id"         {"action"}: "confirm" from
//         booked; "no_show" from booked or confirmed; "cancel" from booked,
//         confirmed or checked in; else 422 "action_not_allowed"
//   PATCH "/api/store/pos/appointments/:id/check-in"   from booked or
//         confirmed, else 422
//   POST  "/api/store/pos/appointments/:id/checkout"   from checked in, else
//         422: stores an order of the services and the home-service fee
//         ("orders", unpaid, on the open shift, for the checkout routes'
//         tenders and settle), marks the appointment completed with its
//         "order_id", and answers {"data": {"appointment", "order"}} (the
//         order's "total_price" a number)
// The two status writes answer {"data": the appointment}; all three writes
// are idempotent by their "Idempotency-Key". With "salon_lose_answers" N in the seed the next N
// writes that went through lose their answer on the way (cut after the
// head), as a dropped link does. 404 for an unknown id, 401 without a known
// bearer token. The booking routes (clients, free times, new appointments)
// come with them (salon_booking_routes.h).
namespace vtest {

class FakeBackend;

void installSalonRoutes(FakeBackend& backend);

}  // namespace vtest
