// The fake back end's Z report and its shift approvals, over the routes the
// till uses: a shift with a cash sale, a card sale and one line of the cash
// sale given back counts both sales, their VAT, the refund and what each
// method took, with the drawer counted the one way; another cashier's shift
// closes with the store managers' PIN.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "demo_routes.h"
#include "fake_backend.h"
#include "test_support.h"

namespace {

using ZFakeJson = nlohmann::ordered_json;

class ShiftZReportRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    ASSERT_TRUE(backend.start());
  }
  std::pair<int, ZFakeJson> send(const QByteArray& method, const QString& path, const ZFakeJson& body,
                                 const char* token = "demo-token-102")
  {
    QNetworkRequest r(QUrl(backend.apiUrl() + path));
    r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    r.setRawHeader("Authorization", QByteArray("Bearer ") + token);
    r.setRawHeader("Idempotency-Key", QByteArray::number(++keys));
    QNetworkReply* reply = nam.sendCustomRequest(r, method, method == "GET" ? QByteArray() : QByteArray::fromStdString(body.dump()));
    EXPECT_TRUE(vtest::waitUntil([&] { return reply->isFinished(); }));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes = reply->readAll();
    reply->deleteLater();
    return {status, ZFakeJson::parse(bytes.toStdString(), nullptr, false)};
  }
  ZFakeJson sale(const char* method, const ZFakeJson& products)
  {
    const auto placed = send("POST", QStringLiteral("/store/order/place-order"),
                             {{"order_type", "take_away"}, {"method", method}, {"paymentStatus", "paid"},
                              {"status", "completed"}, {"products", products}});
    EXPECT_EQ(placed.first, 200) << placed.second.dump();
    return placed.second.value("data", ZFakeJson());
  }
  static double amount(const ZFakeJson& v)
  {
    return v.is_number() ? v.get<double>() : QString::fromStdString(v.get<std::string>()).toDouble();
  }

  vtest::FakeBackend backend;
  QNetworkAccessManager nam;
  int keys = 0;
};

TEST_F(ShiftZReportRoutesTest, CountsBothSalesTheirVatTheRefundAndEachMethodsTakings)
{
  const auto opened = send("POST", QStringLiteral("/store/shift/open"), {{"opening_cash", 100}});
  ASSERT_EQ(opened.first, 201) << opened.second.dump();
  const std::string shift = opened.second["shift"]["id"];
  const ZFakeJson cash = sale("cash", ZFakeJson::parse(R"([{"product_id": 1, "quantity": 2}, {"product_id": 2, "quantity": 1}])"));
  const ZFakeJson card = sale("card", ZFakeJson::parse(R"([{"product_id": 3, "quantity": 1}])"));
  ASSERT_TRUE(cash.is_object() && card.is_object());
  // The espresso line of the cash sale, given back in cash.
  const double back = amount(cash["items"][0]["total_price"]) * 1.15;
  const auto refund = send("POST", QString::fromStdString("/store/order/" + cash["id"].get<std::string>() + "/refund"),
                           {{"refund_type", "line"}, {"line_item_id", cash["items"][0]["id"]}, {"amount", back},
                            {"tender_method", "cash"}});
  ASSERT_EQ(refund.first, 200) << refund.second.dump();

  const auto answer = send("GET", QString::fromStdString("/store/shift/" + shift + "/zreport"), ZFakeJson());
  ASSERT_EQ(answer.first, 200);
  const ZFakeJson& z = answer.second["z_report"];
  const ZFakeJson& summary = z["summary"];
  const double sales = amount(cash["total_price"]) + amount(card["total_price"]);
  EXPECT_EQ(summary["order_count"], 2);
  EXPECT_DOUBLE_EQ(amount(summary["gross_sales"]), sales);
  EXPECT_DOUBLE_EQ(amount(summary["tax_total"]), amount(cash["tax_amount"]) + amount(card["tax_amount"]));
  EXPECT_GT(amount(summary["tax_total"]), 0);
  EXPECT_DOUBLE_EQ(amount(summary["refund_total"]), back);
  EXPECT_DOUBLE_EQ(amount(summary["net_sales"]), sales - back);
  EXPECT_DOUBLE_EQ(amount(summary["refunds_by_method"]["cash"]["amount"]), back);
  EXPECT_EQ(summary["refunds_by_method"]["cash"]["count"], 1);
  ASSERT_EQ(z["payments"].size(), 2u) << z.dump();
  EXPECT_EQ(z["payments"][0]["method"], "cash");
  EXPECT_DOUBLE_EQ(amount(z["payments"][0]["amount"]), amount(cash["total_price"]));
  EXPECT_EQ(z["payments"][1]["method"], "card");
  EXPECT_DOUBLE_EQ(amount(z["payments"][1]["amount"]), amount(card["total_price"]));
  // The drawer, counted the one way: the opening cash, the cash sale, less
  // the cash given back.
  EXPECT_DOUBLE_EQ(amount(z["tally"]["cash_sales"]), amount(cash["total_price"]));
  EXPECT_DOUBLE_EQ(amount(z["tally"]["cash_refunds"]), back);
  EXPECT_NEAR(amount(z["tally"]["expected_cash"]), 100 + amount(cash["total_price"]) - back, 1e-9);
}

// The owner approves closing another cashier's shift with the PIN the
// store's managers approve everything else with.
TEST_F(ShiftZReportRoutesTest, AnotherCashiersShiftClosesWithTheManagersPin)
{
  const auto opened = send("POST", QStringLiteral("/store/shift/open"), {{"opening_cash", 50}}, "demo-token-104");
  ASSERT_EQ(opened.first, 201) << opened.second.dump();
  const QString close = QString::fromStdString("/store/shift/" + opened.second["shift"]["id"].get<std::string>() + "/close");
  EXPECT_EQ(send("POST", close, {{"closing_cash", 50}}).first, 403);
  for (const char* wrong : {"9999", "1357", ""})
    EXPECT_EQ(send("POST", close, {{"closing_cash", 50}, {"approver_id", "101"}, {"supervisor_pin", wrong}}).first, 422)
        << wrong;
  EXPECT_EQ(send("POST", close, {{"closing_cash", 50}, {"approver_id", "103"}, {"supervisor_pin", "1357"}}).first, 403)
      << "a manager without the right";
  const auto closed = send("POST", close, {{"closing_cash", 50}, {"approver_id", "101"}, {"supervisor_pin", "2468"}});
  EXPECT_EQ(closed.first, 200) << closed.second.dump();
}

}  // namespace
