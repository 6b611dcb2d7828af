#pragma once
// The till's translations are built in: each language's texts are tables of
// key/text pairs in C++ sources (core/i18n/texts/, or beside a feature), which
// register themselves when the library loads. Nothing is read from files.
//
//   namespace {
//   constexpr vel::TextEntry kTexts[] = {
//       {"session.ended.expired", "Your session has expired."},
//       {"Logout", "Logout"},
//   };
//   const vel::TextTableRegistrar kRegistrar("en", kTexts);
//   }  // namespace
//
// Keys are dotted paths ("session.ended.expired"), snake_case words
// ("update_now") or English phrases that are their own keys. Texts are UTF-8
// and may hold "{}" (positional) or "{name}" (named) placeholders.
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstddef>
#include <optional>
#include <span>

namespace vel {

struct TextEntry {
  const char* key;
  const char* text;
};

class TextTableRegistrar {
 public:
  // `language` is one of the supported UI languages; the table must outlive
  // the process (a constexpr array at namespace scope).
  TextTableRegistrar(const char* language, std::span<const TextEntry> entries);
};

// The key maps of the supported languages, merged from every registered table.
class CodegenLoader {
 public:
  using KeyMap = QHash<QString, QString>;
  // The map of a locale's text form ("ar", "en", ...); a country part is
  // ignored ("en_US" gives the English map). Nothing for a language that has
  // no map.
  static std::optional<KeyMap> load(const QString& locale);
  // The text of `key` in `language`, if that language's map holds it.
  static std::optional<QString> find(const QString& language, const QString& key);
  // Adds texts at run time (tests); an existing key keeps its text.
  static void addTexts(const QString& language, const KeyMap& texts);
};

}  // namespace vel
