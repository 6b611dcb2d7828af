#pragma once
// The update check of the fake back end:
//   GET "/api/home/app-update"?version=&build=&…
// answers from the seed's "app_update" ({"latest_version", "update_url"?,
// "status"?}): the version the till sent is the latest one, "up_to_date"
// with a message naming it; another, "store_update" with the seed's link
// and the latest version in its message. A seed "status" is answered as it
// stands (with the link), and "app_update_http_status" answers that status
// instead. There is no code push here: no patch status is ever answered.
namespace vtest {

class FakeBackend;

void installAppUpdateRoutes(FakeBackend& backend);

}  // namespace vtest
