/*
 * Collects the key/text tables of all languages in one mutex-guarded registry, which registrars
 * fill and CodegenLoader reads.
 */
#include "core/i18n/text_tables.h"

#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>

#include "core/i18n/locale_rules.h"

namespace vel {
namespace {

struct Registry {
  QMutex mutex;
  QHash<QString, CodegenLoader::KeyMap> maps;
};

// Built on first use, because registrars in other source files run during static initialisation,
// whose order across files is not fixed.
Registry& registry() {
  static Registry r;
  return r;
}

// A repeated key with the same text passes silently; a different text only logs a warning.
void addEntry(CodegenLoader::KeyMap& map, const QString& language, const QString& key, const QString& text) {
  auto it = map.constFind(key);
  if (it == map.constEnd()) {
    map.insert(key, text);
  } else if (*it != text) {
    qWarning("i18n: key \"%s\" is defined twice for \"%s\"; the first text is kept", qPrintable(key),
             qPrintable(language));
  }
}

}  // namespace

TextTableRegistrar::TextTableRegistrar(const char* language, std::span<const TextEntry> entries) {
  auto& r = registry();
  QMutexLocker lock(&r.mutex);
  const QString lang = QString::fromLatin1(language);
  auto& map = r.maps[lang];
  for (const auto& e : entries) addEntry(map, lang, QString::fromUtf8(e.key), QString::fromUtf8(e.text));
}

std::optional<CodegenLoader::KeyMap> CodegenLoader::load(const QString& locale) {
  const QString lang = languageOfLocale(locale);
  if (!isSupportedLanguage(lang)) return std::nullopt;
  auto& r = registry();
  QMutexLocker lock(&r.mutex);
  // A supported language without any table gives an empty map, not nullopt. The returned map is
  // independent of the registry once the lock is released.
  return r.maps.value(lang);
}

// Takes a bare language code: "en_US" finds nothing here, though load accepts it.
std::optional<QString> CodegenLoader::find(const QString& language, const QString& key) {
  auto& r = registry();
  QMutexLocker lock(&r.mutex);
  auto m = r.maps.constFind(language);
  if (m == r.maps.constEnd()) return std::nullopt;
  auto it = m->constFind(key);
  if (it == m->constEnd()) return std::nullopt;
  return *it;
}

void CodegenLoader::addTexts(const QString& language, const KeyMap& texts) {
  auto& r = registry();
  QMutexLocker lock(&r.mutex);
  auto& map = r.maps[language];
  for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) addEntry(map, language, it.key(), it.value());
}

}  // namespace vel
