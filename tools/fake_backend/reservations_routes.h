#pragma once
// Table reservations of the fake back end, kept in the seed's
// "reservations" like a database (each as stored: "id", "status",
// "party_size", "start_at" in UTC, "customer_name", "customer_phone",
// "notes", "table_id", "source"). Answers carry each reservation with its
// "local_time" ("HH:mm"), "local_date" ("yyyy-MM-dd") and "is_today" in the
// process's time zone (the store's), its "table" from "floor_tables" and
// its "actions" by status: pending "confirm" and "cancel", confirmed "seat"
// and "cancel", any other none. A seeded one with "starts_today": true and
// no "start_at" is dated when the routes are installed: today, on the first
// half hour at least an hour ahead (23:30 at the latest).
//
//   GET   "/api/store/reservations"?scope=upcoming&per_page=N
//         the live ones (not cancelled, canceled, no_show or completed) by
//         start, the first N (at most 50), with "counts" {"pending"}
//   GET   "/api/store/reservations/availability"?date=yyyy-MM-dd&party_size=N
//         the day's slots 12:00 to 22:00 every 30 min as {"start_at",
//         "time", "available"}; a slot of the seed's
//         "reservation_full_slots" (default ["20:00"]) is not available;
//         422 for a party outside 1..50 or a date that does not read
//   GET   "/api/store/reservations/free-tables"?start_at&party_size&exclude_id
//         every table of "floor_tables" with "free" (no other live
//         reservation on it within two hours, "exclude_id" left out) and
//         "fits" (its seats hold the party)
//   POST  "/api/store/reservations"   a new pending one, "source" kept;
//         "auto_assign_table" takes the first free table that fits; 422
//         with "errors" for a party outside 1..50, a start that does not
//         read or a blank name
//   PUT   "/api/store/reservations/:id"          the fields sent; 404 unknown
//   PATCH "/api/store/reservations/:id/status"   {"action"}: one of its
//         actions, else 422 "action_not_allowed"
// 401 without a known bearer token.
namespace vtest {

class FakeBackend;

void installReservationsRoutes(FakeBackend& backend);

}  // namespace vtest
