#pragma once
// Receipt paths of the fake back end: order receipt links and the store
// logo, answered from the seed.
//
// Seed knobs a test may set (all optional):
//   "receipt_links": {order id: answer}. The answer object is served as it
//       stands (the link at the top, inside "data", an http link, ...); the
//       text "no_answer" holds the request without answering. An id not
//       listed gets {"public_receipt_url": "https://receipts.velmora.test/r/<id as sent>"}.
//   "store_logos": {file name: {"status": 200, "base64": bytes, "no_answer": false}}.
//       A name not listed answers 404. Defaults: "logo.png" (a small PNG),
//       "missing.png" (404), "empty.png" (200 with no body), "silent.png"
//       (no answer).
#include <QtCore/QByteArray>

namespace vtest {

class FakeBackend;

// GET /api/store/receipt/<id> (401 without a bearer token; the id decoded from
// its one segment) and GET /media/logos/<name>.
void installReceiptRoutes(FakeBackend& backend);

// The bytes "logo.png" serves by default.
QByteArray defaultStoreLogoBytes();

}  // namespace vtest
