#pragma once
// The store's notification feed on the fake back end, kept in the seed's
// "notifications" (newest first) like a database, and the devices the
// pushes would go to in "device_tokens".
//
// GET "/store/notifications" answers {"data": the stored items, "meta"};
// only page 1 exists, so any other page is empty. An item whose
// "created_at" is missing and that holds "age_minutes" is given its time
// by the back end's clock when it is first served, and keeps it.
// GET ".../unread-count" answers {"unread_count": n}. POST ".../<id>/read"
// marks one read ("is_read" true, "read_at" now; an unknown id is 404),
// POST ".../mark-all-read" every one. POST ".../device-token" takes
// {"token", "platform", "device_id", "app_type"} (a token already known
// keeps its row) and answers {"data": {"id"}}; DELETE
// ".../device-token/<id>" removes the row. GET ".../preferences" answers
// {"preferences": the seed's "notification_preferences", "events",
// "locked_events", "adjustable_channels"} (a seed value that is no object
// as it stands); POST ".../preferences" keeps an object body whole (else
// 422, and 422 while the seed's "notification_preferences_refused" is
// true). Every write answers a repeated
// "Idempotency-Key" with its first answer; every call needs a user's token
// (else 401). The id is one path segment, percent-encoded as sent.
//
// openNotificationsDemo moves the seed's "notifications_demo" (its "feed"
// and the "orders" the feed speaks of) into the live tables: what the demo
// run and the inbox road start from.
namespace vtest {

class FakeBackend;

void installNotificationRoutes(FakeBackend& backend);
void openNotificationsDemo(FakeBackend& backend);

}  // namespace vtest
