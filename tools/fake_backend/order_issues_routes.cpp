/*
 * Answers the complaint routes straight from the seed's JSON, so a decision saved by one request
 * shows in the next list or read. Each handler checks the token before anything else. The handlers
 * for one complaint find it through issueById, whose pointer leads into the seed itself, and the
 * decide handler writes through it. The list filter and the refusal of a second decision share one
 * test, issueIsOpen, so both agree on what is open.
 */
#include "order_issues_routes.h"

#include <cmath>

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {
namespace {

using IssueJson = nlohmann::ordered_json;

// Brings text and whole-number ids to one form, so 7 and "7" both match the id in the path.
QString issueIdText(const IssueJson& issue)
{
  const auto it = issue.find("id");
  if (it == issue.end()) return QString();
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_number_integer()) return QString::number(it->get<long long>());
  return QString();
}

// The default covers a missing key only; a status present as null or a number makes value() throw.
bool issueIsOpen(const IssueJson& issue)
{
  const std::string s = issue.value("status", std::string());
  return s.empty() || s == "submitted" || s == "reviewing";
}

// Takes 12.5 or "12.50"; a text that is no number counts as 0.
double issueRequested(const IssueJson& issue)
{
  const auto it = issue.find("requested_amount");
  if (it == issue.end()) return 0;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) return QString::fromStdString(it->get<std::string>()).toDouble();
  return 0;
}

// The pointer holds only until the list or the seed's members change; with equal ids the first
// complaint wins.
IssueJson* issueById(FakeBackend& b, const QString& id)
{
  IssueJson& seed = b.seed();
  auto it = seed.find("order_issues");
  if (it == seed.end() || !it->is_array()) return nullptr;
  for (IssueJson& issue : *it)
    if (issue.is_object() && issueIdText(issue) == id) return &issue;
  return nullptr;
}

FakeResponse issueMessage(int status, const char* message) { return FakeResponse::json(status, {{"message", message}}); }

}  // namespace

void installOrderIssuesRoutes(FakeBackend& b)
{
  FakeBackend* be = &b;
  b.on("GET", "/api/store/order-issues", [be](const FakeRequest& req) {
    if (!userByToken(*be, req)) return issueMessage(401, "Unauthenticated.");
    const IssueJson& seed = be->seed();
    if (const auto it = seed.find("order_issues_refusal"); it != seed.end() && it->is_number_integer())
      return issueMessage(it->get<int>(), "Complaints are not available.");
    if (seed.value("order_issues_list_object", false)) return FakeResponse::json(200, {{"data", IssueJson::object()}});
    // Only the exact word "closed" asks for decided complaints; a missing or unknown status lists
    // the open ones.
    const bool open = req.query.queryItemValue(QStringLiteral("status")) != QStringLiteral("closed");
    IssueJson list = IssueJson::array();
    if (const auto it = seed.find("order_issues"); it != seed.end() && it->is_array())
      for (const IssueJson& issue : *it)
        if (issue.is_object() && issueIsOpen(issue) == open) list.push_back(issue);
    return FakeResponse::json(200, {{"data", list}});
  });
  b.on("GET", "/api/store/order-issues/:id", [be](const FakeRequest& req) {
    if (!userByToken(*be, req)) return issueMessage(401, "Unauthenticated.");
    const IssueJson* issue = issueById(*be, req.params.value(QStringLiteral("id")));
    if (!issue) return issueMessage(404, "No such complaint.");
    return FakeResponse::json(200, {{"data", *issue}});
  });
  b.on("POST", "/api/store/order-issues/:id/decide", [be](const FakeRequest& req) {
    if (!userByToken(*be, req)) return issueMessage(401, "Unauthenticated.");
    IssueJson& seed = be->seed();
    if (const auto it = seed.find("order_issues_decide_refusal"); it != seed.end() && it->is_object()) {
      // Copied first, because the erase below destroys what the iterator points to.
      const IssueJson refusal = *it;
      // Makes the refusal work once. Erasing also shifts the seed's later members, so the
      // complaint is looked up only afterwards.
      seed.erase("order_issues_decide_refusal");
      IssueJson body = IssueJson::object();
      if (refusal.contains("message")) body["message"] = refusal["message"];
      return FakeResponse::json(refusal.value("status", 422), body);
    }
    IssueJson* issue = issueById(*be, req.params.value(QStringLiteral("id")));
    if (!issue) return issueMessage(404, "No such complaint.");
    // Tested before the body is read, so a decided complaint answers 409 whatever was sent.
    if (!issueIsOpen(*issue)) return issueMessage(409, "This complaint was already decided.");
    const IssueJson body = req.json();
    if (!body.is_object() || !body.contains("decision") || !body["decision"].is_string())
      return issueMessage(422, "A decision is required.");
    const std::string decision = body["decision"].get<std::string>();
    if (decision == "approve_full") {
      (*issue)["status"] = "approved";
      (*issue)["approved_amount"] = issueRequested(*issue);
    } else if (decision == "approve_partial") {
      const auto amount = body.find("amount");
      if (amount == body.end() || !amount->is_number()) return issueMessage(422, "The amount must be a number.");
      const double value = amount->get<double>();
      if (!std::isfinite(value) || value <= 0) return issueMessage(422, "The amount must be above zero.");
      // The margin absorbs binary rounding: 0.1 + 0.2 passes against a requested 0.3, while 0.31
      // is refused.
      if (value > issueRequested(*issue) + 1e-9) return issueMessage(422, "The amount is more than the customer asked for.");
      (*issue)["status"] = "partially_approved";
      (*issue)["approved_amount"] = value;
    } else if (decision == "reject") {
      // Blanks are trimmed for this test only; the reason is stored as it was sent.
      const auto reason = body.find("reason");
      if (reason == body.end() || !reason->is_string() ||
          QString::fromStdString(reason->get<std::string>()).trimmed().isEmpty())
        return issueMessage(422, "A reason is required.");
      (*issue)["status"] = "rejected";
      (*issue)["decision_reason"] = *reason;
    } else {
      return issueMessage(422, "Unknown decision.");
    }
    return FakeResponse::json(200, {{"message", "Decision saved"}, {"data", *issue}});
  });
}

}  // namespace vtest
