// The courses of a placed order on the fake back end.
#include "course_routes.h"

#include <algorithm>

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {
namespace {

using CourseJson = nlohmann::ordered_json;

// A string comes back without quotes and a number as its JSON text, so a seeded id of 7 and one of
// "7" both match the "7" of the path; null gives "".
std::string courseRouteText(const CourseJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// The pointer leads into the seed itself, so what courseAnswer writes through it is there for
// later requests. It is null when "orders" is no array or no id matches.
CourseJson* courseRouteOrder(FakeBackend& b, const std::string& id)
{
  CourseJson& list = b.seed()["orders"];
  if (!list.is_array()) return nullptr;
  for (auto& o : list)
    if (courseRouteText(o.value("id", CourseJson())) == id) return &o;
  return nullptr;
}

FakeResponse courseAnswer(FakeBackend& b, const FakeRequest& req, bool hold)
{
  if (!userByToken(b, req)) return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated."}});
  // The fault is taken after the sign-in check and before the order is looked up: a 401 leaves the
  // list as it is, a 404 or 422 uses up an entry.
  CourseJson& faults = b.seed()["course_faults"];
  std::string fault;
  if (faults.is_array() && !faults.empty()) {
    fault = courseRouteText(faults.front());
    faults.erase(faults.begin());
  }
  if (fault == "500") return FakeResponse::json(500, {{"message", "Server Error"}});
  // Dropped before the order is touched, so a lost hold or fire has changed nothing.
  if (fault == "lose") {
    FakeResponse lost;
    lost.dropWithoutResponse = true;
    return lost;
  }
  CourseJson* order = courseRouteOrder(b, req.params.value(QStringLiteral("id")).toStdString());
  if (!order) return FakeResponse::json(404, {{"code", "not_found"}, {"message", "Order not found"}});
  bool ok = false;
  const int course = req.params.value(QStringLiteral("n")).toInt(&ok);
  if (!ok || course < 1 || course > 9)
    return FakeResponse::json(422, {{"code", "invalid_course"}, {"message", "The course must be 1 to 9"}});
  std::vector<int> held;
  for (const auto& n : order->value("held_courses", CourseJson::array()))
    if (n.is_number_integer()) held.push_back(n.get<int>());
  // Taking the course out first keeps it single when a hold is repeated: [1, 3] with a hold of 3
  // becomes [1], then [1, 3] again.
  std::erase(held, course);
  if (hold) held.push_back(course);
  std::sort(held.begin(), held.end());
  (*order)["held_courses"] = held;
  if ((*order)["items"].is_array())
    for (auto& item : (*order)["items"])
      if (item.value("course", CourseJson()) == course) item["kitchen_state"] = hold ? "held" : "sent";
  // Comes after the change: the course is held or fired although the answer carries no order.
  if (fault == "no_order") return FakeResponse::json(200, {{"data", nullptr}});
  return FakeResponse::json(200, {{"data", *order}});
}

}  // namespace

void installCourseRoutes(FakeBackend& b)
{
  b.on("POST", "/api/store/order/:id/courses/:n/hold", [&b](const FakeRequest& req) { return courseAnswer(b, req, true); });
  b.on("POST", "/api/store/order/:id/courses/:n/fire", [&b](const FakeRequest& req) { return courseAnswer(b, req, false); });
}

}  // namespace vtest
