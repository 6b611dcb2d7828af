#pragma once
// Texts of error values. Error values carry a translation key and named
// arguments; the text is looked up when it is shown, so a language switch
// changes it. Until a translation answers for a key, the English or Arabic
// fallback registered here is used (Arabic unless the UI is not Arabic).
//
// The fallbacks are a fixed table: each file that owns keys registers its
// literal texts once, as the library loads, and nothing changes them after.
// A translation is given by the caller of text(), never installed here.
#include <QtCore/QMap>
#include <QtCore/QString>
#include <functional>
#include <initializer_list>
#include <optional>

namespace vel {

using TrArgs = QMap<QString, QString>;

struct FallbackText {
  const char* key;
  const char* en;
  const char* ar;
};

class ErrorTexts {
 public:
  // The text of a key in the current language, or nothing when it has none.
  using Translator = std::function<std::optional<QString>(const QString& key)>;

  // Registers fallback texts; a later registration of a key replaces it.
  static void addFallbacks(std::initializer_list<FallbackText> texts);
  static std::optional<QString> fallback(const QString& key, bool english);

  // The translation of `key` with "{name}" replaced by each named argument;
  // the fallback text when there is no translation; the key itself last.
  static QString text(const QString& key, const TrArgs& args = {}, const Translator& translator = {});
  // True when the texts shown now are English (the request language is "en").
  static bool englishUi();

  static QString fill(QString text, const TrArgs& args);
};

}  // namespace vel
