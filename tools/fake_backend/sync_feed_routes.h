#pragma once
// The live-sync paths of the fake back end: the realtime channel's
// authorisation, the order change feed and the pulse.
//
// POST "/broadcasting/auth" (form: socket_id, channel_name) signs
// "private-branch.<id>" for a seed user holding that branch
// (pusher_auth.h, with the seed's "realtime_key" / "realtime_secret" or the
// fake realtime server's defaults); any other caller or channel gets 403.
//
// The feed reads the seed's "order_feed", a journal of changes in order:
// {"at": ISO time with microseconds, "id": order id, "row": {...}} or
// {"at", "id", "removed": true}; an entry's cursor is at + "|" + id.
// recordOrderChange / recordOrderRemoval append one at the current time.
// GET "/store/order/changes"?since&branch_id&limit answers
// {"data": rows, "removed": ids, "next_cursor", "has_more"} for the entries
// after `since`; a `since` that does not parse is 422, one older than the
// seed's "order_feed_floor" 410.
// GET "/store/sync/pulse"?branch_id answers {"orders_cursor" (the last
// entry's cursor, null when none), "pending_approval_count" (seed orders in
// "pos_review"), "kitchen_online", "settings_version", "catalog_version"}
// with an ETag; a matching If-None-Match is 304.
// Both answer 401 without a seed user's token. Seed knobs "order_feed_status"
// and "sync_pulse_status" (a number: 404, 401, 403, ...) answer that status
// instead while set.
#include <QString>
#include <nlohmann/json.hpp>

namespace vtest {

class FakeBackend;

void installSyncFeedRoutes(FakeBackend& backend);
// Appends a change of the order to the feed's journal and returns its cursor.
QString recordOrderChange(FakeBackend& backend, const nlohmann::ordered_json& row);
QString recordOrderRemoval(FakeBackend& backend, const QString& orderId);

}  // namespace vtest
