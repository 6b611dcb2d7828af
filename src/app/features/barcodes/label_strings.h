#pragma once
// The small bilingual table of the label, barcode and quick-add screens
// (and the stock screen's barcode button), kept apart from the app-wide
// text tables: one Arabic and one English text per key, with "%s"
// placeholders filled in order. Beside it the three facts those screens
// read from the cached sign-in: the store's name for labels and the two
// product permissions.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include <optional>

namespace vel {

class CacheHelper;

struct LabelStrings {
  // The text of `key` in the UI language: Arabic for "ar", English for
  // every other language. A key the table lacks comes back as it stands.
  // With an argument, the first "%s" takes it.
  static QString t(const QString& key, const std::optional<QString>& argument = std::nullopt);
  // Each "%s" in turn takes the next argument (in its text form).
  static QString tn(const QString& key, const QVariantList& arguments);
  // The same lookup in a given language code ("ar", "en", "fr"…).
  static QString in(const QString& language, const QString& key, const QStringList& arguments = {});
  static bool holds(const QString& key);
  // True when the UI language takes the Arabic texts.
  static bool arabic();
};

// The cached signed-in user's store name: for Arabic its Arabic name, else
// its plain name, else its English one; otherwise English, plain, Arabic.
// None without a cached user or store, or when none of them is set.
std::optional<QString> labelStoreName(const CacheHelper& prefs, bool arabic);
// Whether the cached signed-in user holds "product_edit" / "product_create";
// false without a user or when the cache cannot be read.
bool canEditProducts(const CacheHelper& prefs);
bool canCreateProducts(const CacheHelper& prefs);

}  // namespace vel
