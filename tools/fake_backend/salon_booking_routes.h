#pragma once
// The salon's booking routes of the fake back end, over the same seed as
// the salon routes: "salon_clients", "salon_services", "salon_staff" (each
// member's working day in "hours": {"from", "to"} as local "HH:mm", else
// 09:00 to 21:00) and "appointments".
//
//   GET  "/api/store/salon/clients"?search=      the clients whose name holds
//        the text (any case) or whose phone holds it; all without one
//   GET  "/api/store/appointments/availability"  with "service_ids[]" (or one
//        "service_id"), "date" (yyyy-MM-dd) and "staff_user_id" (else every
//        staff member doing all the services): per staff member the starts,
//        every 15 minutes of her day, at which the services' minutes fit
//        before the day ends and overlap none of her appointments (neither
//        cancelled nor a no-show), from the back end's now on
//   POST "/api/store/appointments"               one appointment from
//        "staff_user_id", "service_ids" and "starts_at", or one per member of
//        "segments"; answers {"data": the first} and, for segments, "group"
//        with all of them; 422 "slot_taken" when a segment's time overlaps
//        an appointment of its staff member, 422 with "errors" for a staff
//        member, service or time that does not read. Idempotent by its
//        "Idempotency-Key"; "salon_lose_answers" cuts its answer as the salon
//        routes do.
namespace vtest {

class FakeBackend;

void installSalonBookingRoutes(FakeBackend& backend);

}  // namespace vtest
