/*
 * Keeps the store's theme and the device's appearance override in memory, merges them into the one
 * theme that views read, and saves both as text preferences. Changes pass through setStored() or
 * setAppearanceValue(), which skip equal values, rebuild current_ and only then signal, so a
 * listener reads the new theme. The coroutines update memory first and await the preference write
 * afterwards. serve() ties a controller to a QML engine, where servedTo() and currentFor() find
 * it.
 */
#include "core/theme/pos_theme_controller.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>

#include <QCoroFuture>
#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/theme/pos_theme_repository.h"

namespace vel {
namespace {

using json = nlohmann::ordered_json;

PosThemeData readCachedTheme(const CacheHelper& prefs) {
  const auto text = prefs.getDataString(PosThemeController::kThemeKey);
  if (!text || text->trimmed().isEmpty()) return PosThemePresets::byKey(QStringLiteral("restaurant"));
  // With exceptions off, malformed text parses to a discarded value, which is no object, so the
  // next check turns it into the preset.
  const json doc = json::parse(text->toStdString(), nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return PosThemePresets::byKey(QStringLiteral("restaurant"));
  return PosThemeData::fromJson(doc);
}

QString readCachedAppearance(const CacheHelper& prefs) {
  const auto v = prefs.getDataString(PosThemeController::kAppearanceKey);
  return v && PosThemeController::isAppearanceValue(*v) ? *v : QStringLiteral("store");
}

constexpr const char* kServedTheme = "velServedTheme";

}  // namespace

PosThemeController::PosThemeController(CacheHelper& prefs, PosThemeRepository repository, QObject* parent)
    : QObject(parent), prefs_(prefs), repository_(std::move(repository)) {
  stored_ = readCachedTheme(prefs_);
  appearance_ = readCachedAppearance(prefs_);
  recompute();
}

const PosThemeData& PosThemeController::startTheme() {
  static const PosThemeData theme = PosThemePresets::byKey(QStringLiteral("restaurant"));
  return theme;
}

PosThemeController* PosThemeController::servedTo(QQmlEngine* engine) {
  if (!engine) return nullptr;
  return engine->property(kServedTheme).value<QPointer<PosThemeController>>().data();
}

void PosThemeController::serve(QQmlEngine& engine) {
  // QPointer empties itself when the controller is destroyed, so servedTo() then gives null
  // instead of a dangling pointer.
  engine.setProperty(kServedTheme, QVariant::fromValue(QPointer<PosThemeController>(this)));
}

const PosThemeData& PosThemeController::currentFor(const QObject* qmlObject) {
  PosThemeController* served = qmlObject ? servedTo(qmlEngine(qmlObject)) : nullptr;
  return served ? served->current() : startTheme();
}

bool PosThemeController::isAppearanceValue(const QString& v) {
  return v == QLatin1String("store") || v == QLatin1String("light") || v == QLatin1String("dark") ||
         v == QLatin1String("black");
}

void PosThemeController::recompute() {
  // Stored "black" under the override "light" gives a light copy; stored_ keeps "black", so going
  // back to "store" restores it.
  current_ = appearance_ == QLatin1String("store") ? stored_ : stored_.withMode(appearance_);
  ++revision_;
}

void PosThemeController::setStored(const PosThemeData& theme) {
  if (theme == stored_) return;
  stored_ = theme;
  recompute();
  emit storedChanged();
  emit changed();
}

void PosThemeController::setAppearanceValue(const QString& value) {
  if (value == appearance_) return;
  appearance_ = value;
  recompute();
  emit changed();
}

void PosThemeController::loadCached() {
  // When both preferences differ, changed() fires twice, the first time with the new appearance
  // over the old theme.
  setAppearanceValue(readCachedAppearance(prefs_));
  setStored(readCachedTheme(prefs_));
}

QCoro::Task<void> PosThemeController::refresh() {
  std::optional<json> doc;
  try {
    doc = co_await repository_.fetchThemeDocument();
  } catch (...) {
    co_return;
  }
  if (doc) co_await apply(std::move(*doc));
}

QCoro::Task<void> PosThemeController::apply(json doc) {
  if (!doc.is_object() || doc.empty()) co_return;
  const PosThemeData theme = PosThemeData::fromJson(doc);
  setStored(theme);
  // Writes the parsed theme, not the document received, so the next start reads a text with the
  // fallbacks already filled in.
  co_await prefs_.putString(kThemeKey, theme.toJsonText());
}

QCoro::Task<void> PosThemeController::setAppearance(QString value) {
  if (!isAppearanceValue(value) || value == appearance_) co_return;
  setAppearanceValue(value);
  co_await prefs_.putString(kAppearanceKey, value);
}

QCoro::Task<void> PosThemeController::clear() {
  setStored(PosThemePresets::byKey(QStringLiteral("restaurant")));
  co_await prefs_.removeData(kThemeKey);
}

// A QCoro task starts at the call and runs on after its handle is dropped, so the write still goes
// ahead.
void PosThemeController::setAppearanceMode(const QString& value) { (void)setAppearance(value); }
void PosThemeController::refreshTheme() { (void)refresh(); }

}  // namespace vel
