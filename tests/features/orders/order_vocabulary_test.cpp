/*
 * Checks the wording and the small rules that order screens rely on: status, payment, order type
 * and tender labels, badge colours, amounts due, failure messages, order ages and day chips. Each
 * test calls free functions with fixed input and compares the result either with a translation
 * looked up through orderVocabularyEn or with literal text, which pins the exact wording. The one
 * shared state is the current language, which the fixture sets to English before each case. Times
 * are built from a fixed now that is passed in, so no result depends on the clock.
 */
#include <gtest/gtest.h>

#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "features/orders/domain/order_status_labels.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Looks the key up in whatever language is current, so an expected value built this way follows
// the translation table and not a fixed English text. It must run after SetUp has chosen the
// language.
QString orderVocabularyEn(const char* key) { return translate(QString::fromUtf8(key)); }

// The labels are read in English; the Arabic forms are checked by name.
class OrderVocabulary : public ::testing::Test {
 protected:
  // The language lives in a process-wide singleton and would otherwise carry over from an earlier
  // test, so it is set again before each case.
  void SetUp() override { I18n::instance().setCurrentLanguage("en"); }
};

// Builds the payment through the same JSON reader the application uses, so blank, null and absent
// keys are exercised as well. Invalid JSON text makes Json::parse throw, which fails the test.
orders::Payment payment(const char* json) { return orders::Payment::fromJson(Json::parse(json)); }

}  // namespace

TEST_F(OrderVocabulary, StatusLabelsAndBadges) {
  // Each row gives a status, its label and its badge. The label column is filled while the test
  // body runs, after SetUp, so the lookups are already in English. A missing status has empty text
  // and a neutral badge.
  const struct { std::optional<QString> status; QString label; AppBadgeVariant badge; } cases[] = {
      {QStringLiteral("placed"), orderVocabularyEn("placed"), AppBadgeVariant::primary},
      {QStringLiteral("out_for_delivery"), orderVocabularyEn("out_for_delivery"), AppBadgeVariant::primary},
      {QStringLiteral("pos_review"), orderVocabularyEn("pos_review"), AppBadgeVariant::warning},
      {QStringLiteral("pending"), orderVocabularyEn("In progress"), AppBadgeVariant::warning},
      {QStringLiteral("completed"), orderVocabularyEn("Completed"), AppBadgeVariant::success},
      {QStringLiteral("canceled"), orderVocabularyEn("Cancelled"), AppBadgeVariant::danger},
      {QStringLiteral("delivery_failed"), orderVocabularyEn("delivery_failed"), AppBadgeVariant::danger},
      {QStringLiteral("served"), orderVocabularyEn("served"), AppBadgeVariant::neutral},
      // Only the back end's spelling maps; another one is shown as it came.
      {QStringLiteral("cancelled"), QStringLiteral("cancelled"), AppBadgeVariant::neutral},
      {std::nullopt, QString(), AppBadgeVariant::neutral},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(translateOrderStatus(c.status), c.label) << qPrintable(c.status.value_or("<none>"));
    EXPECT_EQ(orderStatusBadgeVariant(c.status.value_or(QString())), c.badge) << qPrintable(c.status.value_or("<none>"));
  }
  // The same status can read differently here than in translateOrderStatus: placed uses the key
  // orders.accepted instead of placed, while ready keeps its own key.
  EXPECT_EQ(orderStatusLabel(QStringLiteral("placed")), orderVocabularyEn("orders.accepted"));
  EXPECT_EQ(orderStatusLabel(QStringLiteral("ready")), orderVocabularyEn("ready"));
}

TEST_F(OrderVocabulary, PaymentAndOrderTypeLabels) {
  EXPECT_EQ(translatePaymentStatus(QStringLiteral("pending")), orderVocabularyEn("payment_pending"));
  // A pending payment has two wordings: payment_pending as a status and unpaid on the badge.
  // Merging the two functions would lose one of them.
  EXPECT_EQ(paymentBadgeLabel(QStringLiteral("pending")), orderVocabularyEn("unpaid"));
  EXPECT_EQ(translatePaymentStatus(QStringLiteral("paid")), orderVocabularyEn("payment_paid"));
  // An unknown payment status is shown as it came, while a missing or empty one becomes a dash.
  EXPECT_EQ(translatePaymentStatus(QStringLiteral("on_account")), QStringLiteral("on_account"));
  EXPECT_EQ(translatePaymentStatus(std::nullopt), QStringLiteral("\u2014"));
  EXPECT_EQ(translatePaymentStatus(QString()), QStringLiteral("\u2014"));
  EXPECT_EQ(translateOrderType(QStringLiteral("time")), orderVocabularyEn("Scheduled"));
  EXPECT_EQ(translateOrderType(QStringLiteral("retail")), QStringLiteral("Counter sale"));
  EXPECT_EQ(translateOrderType(QStringLiteral("drive_through")), QStringLiteral("drive_through"));
  // A missing order type gives empty text, unlike a missing payment status, which gives a dash.
  EXPECT_EQ(translateOrderType(std::nullopt), QString());
}

TEST_F(OrderVocabulary, TenderMethods) {
  EXPECT_EQ(translateTenderMethod(QStringLiteral("cash")), orderVocabularyEn("Cash"));
  EXPECT_EQ(translateTenderMethod(QStringLiteral("card")), QStringLiteral("Card"));
  EXPECT_EQ(translateTenderMethod(QStringLiteral("Cash")), QStringLiteral("Other method"));  // case matters
  EXPECT_EQ(translateTenderMethod(QStringLiteral("instapay")), QStringLiteral("InstaPay"));
  EXPECT_EQ(translateTenderMethod(QString()), QStringLiteral("\u2014"));

  // The short label trims the method and ignores its case, so " CASH " reads as Cash, whereas
  // translateTenderMethod turns "Cash" into Other method. A method it has no label for counts as
  // Online when a gateway object is present, and gives no label at all without one.
  const struct { const char* json; bool arabic; std::optional<QString> label; } shortCases[] = {
      {R"({"method": " CASH "})", false, QStringLiteral("Cash")},
      {R"({"method": "credit"})", true, QStringLiteral("فيزا")},
      {R"({"method": "card"})", false, QStringLiteral("Card")},
      {R"({"method": "tabby", "gateway": {"id": 3}})", false, QStringLiteral("Online")},
      {R"({"method": "tabby"})", false, std::nullopt},
  };
  for (const auto& c : shortCases) EXPECT_EQ(shortPaymentMethodLabel(payment(c.json), c.arabic), c.label) << c.json;
  EXPECT_EQ(shortPaymentMethodLabel(std::nullopt, false), std::nullopt);

  // The gateway's name in the view's language, then its plain name, then
  // the method.
  EXPECT_EQ(paymentMethodLabel(true, payment(R"({"method": "card", "gateway": {"name": "Pay", "name_ar": "دفع"}})")),
            QStringLiteral("دفع"));
  // With no name_en sent, the English view falls to the plain name, even though an Arabic name is
  // there.
  EXPECT_EQ(paymentMethodLabel(false, payment(R"({"method": "card", "gateway": {"name": "Pay", "name_ar": "دفع"}})")),
            QStringLiteral("Pay"));
  // A blank name and a null name_en both count as absent, so the label falls through to the
  // method.
  EXPECT_EQ(paymentMethodLabel(false, payment(R"({"method": "cash", "gateway": {"name": " ", "name_en": null}})")),
            orderVocabularyEn("Cash"));
  EXPECT_EQ(paymentMethodLabel(false, payment(R"({"method": "  "})")), QStringLiteral("\u2014"));
}

TEST_F(OrderVocabulary, PaymentAndCompletionRules) {
  // No payment status at all counts as still to be paid, the same as pending.
  EXPECT_TRUE(orderNeedsPayment(std::nullopt));
  EXPECT_TRUE(orderNeedsPayment(QStringLiteral("pending")));
  // Refunded and voided orders are no longer paid, yet they must not ask for payment again.
  for (const char* s : {"paid", "refunded", "partially_refunded", "voided"})
    EXPECT_FALSE(orderNeedsPayment(QString::fromLatin1(s))) << s;

  // A delivery order can be completed from the till once delivered but not while merely ready; a
  // take-away order can be completed straight from placed.
  EXPECT_TRUE(canCompleteOrderFromPos(QStringLiteral("delivery"), QStringLiteral("delivered")));
  EXPECT_FALSE(canCompleteOrderFromPos(QStringLiteral("delivery"), QStringLiteral("ready")));
  EXPECT_TRUE(canCompleteOrderFromPos(QStringLiteral("take_away"), QStringLiteral("placed")));

  // The amount due never drops below zero here: an overpayment of 3 gives 0, and so does a missing
  // amount.
  EXPECT_EQ(orderRemainingDue(Decimal(-3)), Decimal(0));
  EXPECT_EQ(orderRemainingDue(Decimal::parse("12.5")), *Decimal::parse("12.5"));
  EXPECT_EQ(orderRemainingDue(std::nullopt), Decimal(0));
}

TEST_F(OrderVocabulary, FriendlyMessageFollowsTheKindNotTheWords) {
  EXPECT_EQ(friendlyFailureMessage(FailureKind::connectivity), orderVocabularyEn("No internet connection. Check your network and try again."));
  EXPECT_EQ(friendlyFailureMessage(FailureKind::timeout), orderVocabularyEn("Request timed out. Please try again."));
  // Both cases below are rejected, so the HTTP status alone decides between the two messages.
  EXPECT_EQ(friendlyFailureMessage(FailureKind::rejected, 401), orderVocabularyEn("Session expired. Please sign in again."));
  EXPECT_EQ(friendlyFailureMessage(FailureKind::rejected, 404), orderVocabularyEn("Orders could not be found."));
  // A local failure is generic whatever its error said.
  EXPECT_EQ(friendlyFailureMessage(FailureKind::local), orderVocabularyEn("Something went wrong. Please try again."));
}

TEST_F(OrderVocabulary, AgeAndDayChip) {
  const QDateTime now = QDateTime(QDate(2024, 3, 1), QTime(12, 0));
  // Takes seconds before now and gives UTC text, while now itself is local time, so the label must
  // compare instants and not clock digits. Negative seconds give a time in the future.
  auto ago = [&](qint64 seconds) { return now.addSecs(-seconds).toUTC().toString(Qt::ISODate); };
  // Units are cut, not rounded: 59 seconds is still now, 61 minutes is 1 h 1 min, 120 minutes
  // drops the zero minutes, and 25 hours is 1 d with the odd hour left out.
  const struct { qint64 seconds; const char* en; const char* ar; } cases[] = {
      {59, "now", "دلوقتي"},
      {61 * 60, "1 h 1 min", "منذ 1 س 1 د"},
      {120 * 60, "2 h", "منذ 2 س"},
      {12 * 60, "12 min", "منذ 12 د"},
      {25 * 3600, "1 d", "منذ 1 يوم"},
      {-600, "now", "دلوقتي"},  // a time in the future
  };
  for (const auto& c : cases) {
    EXPECT_EQ(orderAgeLabel(ago(c.seconds), false, now), QString::fromUtf8(c.en)) << c.seconds;
    EXPECT_EQ(orderAgeLabel(ago(c.seconds), true, now), QString::fromUtf8(c.ar)) << c.seconds;
  }
  EXPECT_EQ(orderAgeLabel(QStringLiteral("not a date"), false, now), QString());

  // Only two minutes separate 23:59 on 29 February from 00:01 on 1 March, so Yesterday goes by the
  // local calendar day and not by 24 hours passed.
  const QDateTime justAfterMidnight(QDate(2024, 3, 1), QTime(0, 1));
  EXPECT_EQ(orderDayChipLabel(QDateTime(QDate(2024, 2, 29), QTime(23, 59)).toUTC().toString(Qt::ISODate), false,
                              justAfterMidnight),
            QStringLiteral("Yesterday"));
  // The year appears because it differs from the current one, although fewer than 365 days have
  // passed; 20 February 2024 below is in the same year and leaves it out.
  EXPECT_EQ(orderDayChipLabel(QDateTime(QDate(2023, 3, 3), QTime(9, 0)).toUTC().toString(Qt::ISODate), false, now),
            QStringLiteral("03/03/2023"));
  EXPECT_EQ(orderDayChipLabel(QDateTime(QDate(2024, 2, 20), QTime(9, 0)).toUTC().toString(Qt::ISODate), false, now),
            QStringLiteral("20/02"));
  // An order from today gets no chip, which is nullopt and not empty text.
  EXPECT_EQ(orderDayChipLabel(now.toUTC().toString(Qt::ISODate), false, now), std::nullopt);

  // Text that is no date comes back trimmed instead of being lost; blank text becomes a dash.
  EXPECT_EQ(formatOrderTimestamp(QStringLiteral("  soon  "), QStringLiteral("en")), QStringLiteral("soon"));
  EXPECT_EQ(formatOrderTimestamp(QStringLiteral(" "), QStringLiteral("en")), QStringLiteral("\u2014"));
  // The UTC text is shown in local time again: 14:05 becomes 02:05 with the Arabic afternoon mark,
  // and the digits stay Western.
  EXPECT_EQ(formatOrderTimestamp(QDateTime(QDate(2024, 3, 1), QTime(14, 5)).toUTC().toString(Qt::ISODate),
                                 QStringLiteral("ar")),
            QStringLiteral("2024/03/01 \u2022 02:05 م"));
}

}  // namespace vel
