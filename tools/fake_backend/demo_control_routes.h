#pragma once
// The demo's control: what a person runs from a second terminal
// (scripts/demo.sh) to make the back end act on its own, as the real one
// does when a customer orders in a delivery app or files a complaint.
//
// POST "/demo/order", "/demo/complaint" and "/demo/order-changed" (body
// {"id": "<order id>"}), answered only to a caller on this machine (a
// loopback peer; any other is 403) and only with a JSON body
// ("Content-Type: application/json", else 415: a web page that the machine's
// browser opens cannot send one without asking first, and nothing here
// answers that question). Each answers {"message": <a line for the person>}
// and what it made; an unknown command or order is 404, a missing id 422.
//
// "order": a delivery-app order for the seed's main branch, waiting for the
// store's approval ("pos_review"), priced from the seed's catalog as
// place-order prices, added to "orders", written to the change feed and
// announced on "private-branch.<branch>" as "order.changed" of type
// "created". "complaint": an open complaint about the newest order, added to
// "order_issues" (409 without any order); the complaints tab reads it when
// it is shown, and no channel event tells of one. "order-changed": the
// order's status moves one step on (approved, preparing, ready, then
// completed, or out for delivery and delivered), written to the feed and
// announced as "status_changed" (409 once the order is closed).
// "pharmacist-check" (body {"state": "off"} or {"state": "on"}, else 422):
// off, "/store/kitchen/manager-check" answers 404 as a back end without the
// pharmacist check does; on, it checks PINs again.
//
// The announcement goes through the channel server's HTTP API, signed with
// the application's secret, after the answer; without a channel server
// (`realtime.api` empty) nothing is announced.
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace vtest {

class FakeBackend;
struct FakeRequest;

// The channel server's application as the back end triggers its events.
struct FakeRealtimeApp {
  QUrl api;  // "http://127.0.0.1:PORT": the server's HTTP API
  QString appId;
  QString key;
  QString secret;
};

// The channel server listening at `socketUrl` ("ws://127.0.0.1:PORT"; its
// HTTP API is on the same port), with the application the environment
// names (the fake realtime server's FakeRealtimeCredentials); none for an
// address that is not ws on this machine.
std::optional<FakeRealtimeApp> fakeRealtimeAppAt(const QString& socketUrl);

// The status the control refuses this request with (403 for a caller
// elsewhere, 415 for a body that is not JSON); none when it serves it.
std::optional<int> demoControlRefusal(const FakeRequest& request);

void installDemoControlRoutes(FakeBackend& backend, FakeRealtimeApp realtime);

}  // namespace vtest
