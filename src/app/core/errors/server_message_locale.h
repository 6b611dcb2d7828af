#pragma once
// Reading the back end's own wording out of an error body, in the user's
// language, and the small recognisers of particular refusals.
#include <QtCore/QString>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "core/network/http_types.h"

namespace vel {

class ServerMessageLocale {
 public:
  // The server's message in the user's language (Arabic unless the request
  // language is "en"): "message_ar" / "message_en" for that language, else
  // "message" (its matching half), else whichever of the two exists.
  static std::optional<QString> pick(const nlohmann::ordered_json& body);
  static std::optional<QString> pick(const nlohmann::ordered_json& body, bool wantArabic);
  // The half of "Arabic / English" (or " | ") that matches the language;
  // the text unchanged when it is not such a pair.
  static QString split(const QString& message);
  static QString split(const QString& message, bool wantArabic);
  static bool hasArabic(const QString& text);
};

// The fixed text for a refusal of a user or approver not assigned to the
// branch ("branch_not_assigned", "approver_branch_not_assigned"), in English
// when the request language is "en" and in Arabic otherwise.
std::optional<QString> branchScopeMessage(const QString& code);

bool isProductNotSoldInPos(const nlohmann::ordered_json& body);
bool isProductNotSoldInPos(const HttpResponse& reply);
bool isProductNotSoldInPos(const TransportError& error);
QString productNotSoldInPosMessage();

}  // namespace vel
