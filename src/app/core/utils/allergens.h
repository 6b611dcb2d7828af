#pragma once
// The allergen codes the menu carries and the kitchen ticket prints.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json_fwd.hpp>

namespace vel {

class Allergens {
 public:
  // Every known code, in display order.
  static const QStringList& codes();
  // The known codes present in a JSON list of texts (trimmed, lower-cased),
  // in display order, each once. Anything but a list gives an empty list.
  static QStringList parse(const nlohmann::ordered_json& value);
  // Label of one code; "" for an unknown code.
  static QString label(const QString& code, bool arabic);
  // Labels of the codes, unknown ones left out, joined by " · ".
  static QString labels(const QStringList& codes, bool arabic);
  // The order note mentions an allergy (so the kitchen ticket marks it).
  static bool noteMentions(const QString& note);
};

}  // namespace vel
