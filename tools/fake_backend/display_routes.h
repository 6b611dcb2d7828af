#pragma once
// The store displays of the fake back end (401 without a bearer token):
//   GET  "/api/store/displays"           {"data": the seed's "displays"
//        whose "branch_id" is the query's "branch_id" (all without one)}.
//   POST "/api/store/displays/pair-code" {"type", "branch_id"} answers
//        {"data": {"code", "ttl_seconds"}} and keeps the code as pending
//        for that type and branch.
// Seed knobs: "display_pair_code" (the code handed out, "305182" by
// default), "display_pair_ttl" (its "ttl_seconds", 600 by default, any JSON
// value), "display_pair_refusal" ({"status", "body"}: the code request is
// refused with it).
// pairDisplayWithCode plays the display: typed at the pairing page, a
// pending code joins the branch as a new display, listed from then on.
#include <QtCore/QString>

namespace vtest {

class FakeBackend;

void installDisplayRoutes(FakeBackend& backend);
// False when no pending code matches.
bool pairDisplayWithCode(FakeBackend& backend, const QString& code, const QString& name);

}  // namespace vtest
