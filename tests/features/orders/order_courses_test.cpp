// An order's courses against the fake back end: the course numbers a cart's
// lines hold, one course held or fired, and the later courses held after a
// placement with the notice they leave.
#include "orders_backend_fixture.h"
#include "core/i18n/app_i18n.h"
#include "course_routes.h"
#include "features/orders/data/order_course_repo.h"

namespace vel {
namespace {

using CoursesJson = nlohmann::ordered_json;

class OrderCoursesTest : public orders_test::OrdersBackendFixture {
 protected:
  void SetUp() override {
    vtest::installCourseRoutes(backend);
    OrdersBackendFixture::SetUp();
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    backend.seed()["orders"] = CoursesJson::array(
        {CoursesJson{{"id", "c1"},
                     {"status", "placed"},
                     {"items", CoursesJson::array({CoursesJson{{"id", "l1"}, {"course", 1}},
                                                  CoursesJson{{"id", "l2"}, {"course", 2}},
                                                  CoursesJson{{"id", "l3"}, {"course", 3}}})}}});
  }
  void TearDown() override {
    I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
    OrdersBackendFixture::TearDown();
  }
  QStringList coursePaths() const {
    QStringList out;
    for (const auto& r : backend.requests())
      if (r.path.contains(QStringLiteral("/courses/"))) out << QString::fromLatin1(r.method) + QStringLiteral(" ") + r.path;
    return out;
  }
  std::optional<CourseNotice> autoHold(QString id, std::vector<std::optional<qint64>> courses) {
    return orders_test::finish(OrderCourseRepo::autoHoldLaterCourses(&http, std::move(id), std::move(courses)))
        .value_or(std::nullopt);
  }
};

TEST(OrderCourseNumbers, AreDistinctOneToNineAscending) {
  using C = std::vector<std::optional<qint64>>;
  EXPECT_EQ(OrderCourseRepo::coursesOf(C{3, 1, 3, 10}), (std::vector<int>{1, 3}));
  EXPECT_EQ(OrderCourseRepo::coursesOf(C{0, -2, std::nullopt, 9}), (std::vector<int>{9}));
  EXPECT_TRUE(OrderCourseRepo::coursesOf(C{}).empty());
}

TEST_F(OrderCoursesTest, HoldAndFireAnswerTheHeldCoursesAndAnOrderlessReplyHoldsNone) {
  auto held = orders_test::finish(OrderCourseRepo::apply(http, QStringLiteral("c1"), 2, true));
  ASSERT_TRUE(held && held->ok());
  EXPECT_EQ(held->value(), std::vector<int>{2});
  held = orders_test::finish(OrderCourseRepo::apply(http, QStringLiteral("c1"), 3, true));
  EXPECT_EQ(held->value(), (std::vector<int>{2, 3}));
  held = orders_test::finish(OrderCourseRepo::apply(http, QStringLiteral("c1"), 2, false));
  EXPECT_EQ(held->value(), std::vector<int>{3});
  EXPECT_EQ(coursePaths(), (QStringList{"POST /api/store/order/c1/courses/2/hold", "POST /api/store/order/c1/courses/3/hold",
                                        "POST /api/store/order/c1/courses/2/fire"}));
  // A reply without an order: nothing is held any more.
  backend.seed()["course_faults"] = CoursesJson::array({"no_order"});
  held = orders_test::finish(OrderCourseRepo::apply(http, QStringLiteral("c1"), 3, true));
  ASSERT_TRUE(held->ok());
  EXPECT_TRUE(held->value().empty());
  // A refusal reaches the caller as a failure.
  backend.seed()["course_faults"] = CoursesJson::array({"500"});
  held = orders_test::finish(OrderCourseRepo::apply(http, QStringLiteral("c1"), 3, true));
  ASSERT_TRUE(held);
  EXPECT_FALSE(held->ok());
}

TEST_F(OrderCoursesTest, APlacedOrderHoldsItsLaterCoursesOneByOneAndNamesWhatFailed) {
  // Courses 3, 1, 3 and 10: only course 3 waits (10 is no course).
  EXPECT_EQ(autoHold(QStringLiteral("c1"), {3, 1, 3, 10}), (CourseNotice{"Courses 3 are waiting — fire them from the order when ready", false}));
  EXPECT_EQ(coursePaths(), QStringList{"POST /api/store/order/c1/courses/3/hold"});
  // One course, or none, or no order id: nothing asked, nothing said.
  EXPECT_EQ(autoHold(QStringLiteral("c1"), {2, 2, std::nullopt}), std::nullopt);
  EXPECT_EQ(autoHold(QString(), {1, 2}), std::nullopt);
  EXPECT_EQ(coursePaths().size(), 1);
  // Course 2 refused, course 3 held: the warning names course 2 alone.
  backend.seed()["course_faults"] = CoursesJson::array({"500"});
  EXPECT_EQ(autoHold(QStringLiteral("c1"), {1, 2, 3}), (CourseNotice{"Could not hold courses 2 — hold them from the order", true}));
  EXPECT_EQ(coursePaths().mid(1), (QStringList{"POST /api/store/order/c1/courses/2/hold", "POST /api/store/order/c1/courses/3/hold"}));
}

}  // namespace
}  // namespace vel
