/*
 * Turns an error body into text for the user. pick tries the body's fields in order and passes a
 * mixed message to split, which uses hasArabic to tell the halves apart. The overloads without a
 * flag read the request language on every call, so a language change takes effect at once. The
 * product check reduces replies and transport errors to their JSON body, and its wording comes
 * from ErrorTexts.
 */
#include "core/errors/server_message_locale.h"

#include "core/errors/error_texts.h"
#include "core/network/api_language.h"
#include "core/network/http_types.h"
#include "core/utils/json_readers.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

// A blank or non-string field counts as absent, so pick moves on to its next choice.
std::optional<QString> trimmedText(const Json& body, const char* key)
{
  const Json& v = jsonField(body, key);
  if (!v.is_string()) return std::nullopt;
  QString s = QString::fromStdString(v.get_ref<const std::string&>()).trimmed();
  if (s.isEmpty()) return std::nullopt;
  return s;
}

const char* kNotSoldKey = "Product not sold at cashier";

// Runs during static initialisation, so ErrorTexts must accept entries before main starts.
const bool kRegistered = [] {
  ErrorTexts::addFallbacks({{kNotSoldKey, "This product isn't sold at the cashier", "المنتج ده مش متاح في الكاشير"}});
  return true;
}();

}  // namespace

bool ServerMessageLocale::hasArabic(const QString& text)
{
  // One character in U+0600 to U+06FF is enough, so mixed text counts as Arabic.
  for (const QChar c : text)
    if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) return true;
  return false;
}

QString ServerMessageLocale::split(const QString& message)
{
  return split(message, Keys::apiAcceptLanguage() != QLatin1String("en"));
}

QString ServerMessageLocale::split(const QString& message, bool wantArabic)
{
  for (const QLatin1String sep : {QLatin1String(" / "), QLatin1String(" | ")}) {
    const qsizetype at = message.indexOf(sep);
    // Covers both no separator (-1) and one at the very start (0), which leaves no left half.
    if (at <= 0) continue;
    const QString left = message.left(at).trimmed();
    const QString right = message.mid(at + sep.size()).trimmed();
    if (left.isEmpty() || right.isEmpty()) continue;
    const bool leftAr = hasArabic(left);
    const bool rightAr = hasArabic(right);
    // Halves of the same script are not a translation pair: "Cash / Card" comes back whole.
    if (leftAr == rightAr) continue;
    const QString& arabic = leftAr ? left : right;
    const QString& other = leftAr ? right : left;
    return wantArabic ? arabic : other;
  }
  return message;
}

std::optional<QString> ServerMessageLocale::pick(const Json& body)
{
  return pick(body, Keys::apiAcceptLanguage() != QLatin1String("en"));
}

std::optional<QString> ServerMessageLocale::pick(const Json& body, bool wantArabic)
{
  if (!body.is_object()) return std::nullopt;
  const auto ar = trimmedText(body, "message_ar");
  const auto en = trimmedText(body, "message_en");
  if (wantArabic && ar) return ar;
  if (!wantArabic && en) return en;
  // The shared message goes before the other language's field: with wantArabic, no message_ar, and
  // both message and message_en present, message wins even if it is all English.
  if (const auto m = trimmedText(body, "message")) return split(*m, wantArabic);
  if (ar) return ar;
  return en;
}

std::optional<QString> branchScopeMessage(const QString& code)
{
  const bool english = Keys::apiAcceptLanguage() == QLatin1String("en");
  if (code == QLatin1String("branch_not_assigned")) {
    return english ? QStringLiteral("Your account is not assigned to this branch. Ask the owner to add you to it from the dashboard.")
                   : QStringLiteral("حسابك مش متسجّل على الفرع ده. اطلب من المالك يضيفك للفرع من لوحة التحكم.");
  }
  if (code == QLatin1String("approver_branch_not_assigned")) {
    return english ? QStringLiteral("This manager is not assigned to the order's branch. Ask a manager of that branch for their PIN.")
                   : QStringLiteral("المدير ده مش متسجّل على فرع الطلب. خلّي مدير الفرع ده يدخّل رمزه.");
  }
  // Any other code gives no text, leaving the wording to the caller.
  return std::nullopt;
}

bool isProductNotSoldInPos(const Json& body)
{
  if (!body.is_object()) return false;
  const auto is = [](const Json& v) {
    return v.is_string() && v.get_ref<const std::string&>() == "product_not_sold_in_pos";
  };
  // The code may sit at the top level or under "errors"; the match is exact.
  return is(jsonField(body, "code")) || is(jsonField(jsonField(body, "errors"), "code"));
}

bool isProductNotSoldInPos(const HttpResponse& reply) { return isProductNotSoldInPos(reply.data); }

bool isProductNotSoldInPos(const TransportError& error) { return isProductNotSoldInPos(error.body()); }

QString productNotSoldInPosMessage()
{
  (void)kRegistered;
  // The key doubles as the marker for a failed lookup, so it must differ from every real
  // translation.
  const QString key = QString::fromUtf8(kNotSoldKey);
  const QString text = ErrorTexts::text(key);
  // No translation at all: the Arabic wording.
  if (text == key) return QStringLiteral("المنتج ده مش متاح في الكاشير");
  return text;
}

}  // namespace vel
