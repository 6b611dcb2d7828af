/*
 * Runs the pinned-note lookup against the fixture's fake back end and checks both the optional it
 * returns and the requests that reached the server. SetUp seeds customers whose pinned_note is
 * padded, blank, absent or a number, and the tests read them through noteOf, which hands the
 * asynchronous answer back as a plain value.
 */
#include <gtest/gtest.h>

#include "../orders/orders_backend_fixture.h"
#include "core/network/http_helper.h"
#include "features/cart/data/customer_notes_remote.h"

namespace {

using PinnedJson = nlohmann::ordered_json;

class CustomerPinnedNote : public orders_test::OrdersBackendFixture {
 protected:
  void SetUp() override {
    OrdersBackendFixture::SetUp();
    backend.seed()["customers"] = PinnedJson::parse(R"([
      {"id": 501, "name": "Sara", "pinned_note": "  Allergic to nuts  "},
      {"id": 502, "name": "Omar", "pinned_note": "   "},
      {"id": 503, "name": "Lina"},
      {"id": 504, "name": "Odd", "pinned_note": 7}])");
  }

  std::optional<QString> noteOf(const QString& id) {
    return vtest::resultOf([this, id] { return vel::CustomerNotesRemote::pinnedNote(http, id); });
  }
};

}  // namespace

TEST_F(CustomerPinnedNote, ReadsTheTrimmedNoteWithTheToken) {
  EXPECT_EQ(noteOf(QStringLiteral("501")), QStringLiteral("Allergic to nuts"));
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/customer/501"), "GET");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].header("Authorization"), QByteArray("Bearer demo-token-102"));
}

TEST_F(CustomerPinnedNote, NoNoteForBlankMissingOrUnreadableAnswers) {
  EXPECT_EQ(noteOf(QStringLiteral("502")), std::nullopt);  // spaces only
  EXPECT_EQ(noteOf(QStringLiteral("503")), std::nullopt);  // none pinned
  EXPECT_EQ(noteOf(QStringLiteral("504")), std::nullopt);  // not a text
  EXPECT_EQ(noteOf(QStringLiteral("999")), std::nullopt);  // 404
  // The queued answer takes the place of the seeded customer 501, so a 200 whose body is not JSON
  // gives no note for an id that otherwise has one.
  backend.enqueue("GET", QStringLiteral("/api/store/customer/501"),
                  vtest::FakeResponse::raw(200, "<html>gateway</html>", "text/html"));
  EXPECT_EQ(noteOf(QStringLiteral("501")), std::nullopt);
  // Valid JSON this time, but an array holding the text "pinned_note" instead of an object with
  // that key.
  backend.enqueue("GET", QStringLiteral("/api/store/customer/501"),
                  vtest::FakeResponse::json(200, PinnedJson::array({"pinned_note"})));
  EXPECT_EQ(noteOf(QStringLiteral("501")), std::nullopt);
  backend.stop();
  EXPECT_EQ(noteOf(QStringLiteral("501")), std::nullopt);  // no connection
}

TEST_F(CustomerPinnedNote, TheIdStaysOneSegmentOfThePath) {
  // Both calls are measured against this count: the blank id leaves it as it is, the id with
  // slashes adds exactly one request.
  const int before = int(backend.requests().size());
  EXPECT_EQ(noteOf(QStringLiteral("   ")), std::nullopt);
  EXPECT_EQ(int(backend.requests().size()), before);  // nothing sent for a blank id
  EXPECT_EQ(noteOf(QStringLiteral("501/../../order")), std::nullopt);
  ASSERT_EQ(int(backend.requests().size()), before + 1);
  // With the slashes and dots sent as they are, /api/store/customer/501/../../order would resolve
  // to /api/store/order.
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/order"), "GET").isEmpty());
}
