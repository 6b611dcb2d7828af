#pragma once
// The holder of the store's theme and of the device's appearance override.
// The composition root makes the till's one and hands it to what draws;
// QML binds to it as `PosThemeController` (and to ColorManager / AppTokens /
// ScreenTheme, which follow the one served to their engine).
#include <QtCore/QObject>
#include <QtCore/QString>
#include <nlohmann/json_fwd.hpp>

#include "core/theme/pos_theme_data.h"
#include "core/theme/pos_theme_repository.h"

class QQmlEngine;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

class PosThemeController : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString mode READ mode NOTIFY changed)
  Q_PROPERTY(bool isDark READ isDark NOTIFY changed)
  Q_PROPERTY(bool isBlack READ isBlack NOTIFY changed)
  Q_PROPERTY(QString appearance READ appearance NOTIFY changed)
  Q_PROPERTY(QString preset READ preset NOTIFY changed)
  Q_PROPERTY(QString logoMode READ logoMode NOTIFY changed)
  Q_PROPERTY(bool headerShowsStoreName READ headerShowsStoreName NOTIFY changed)
  Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY changed)
  Q_PROPERTY(QString iconUrl READ iconUrl NOTIFY changed)
  Q_PROPERTY(QString iconDarkUrl READ iconDarkUrl NOTIFY changed)
  Q_PROPERTY(int revision READ revision NOTIFY changed)

 public:
  static inline const QString kThemeKey = QStringLiteral("pos_theme_v1");
  static inline const QString kAppearanceKey = QStringLiteral("pos_appearance_v1");

  // Reads both preferences from `prefs`, which outlives the controller and
  // keeps them. `repository`: where refresh() fetches the store's theme.
  PosThemeController(CacheHelper& prefs, PosThemeRepository repository, QObject* parent = nullptr);

  // The theme screens use: the stored theme, its mode replaced by the
  // override unless the override is "store".
  const PosThemeData& current() const { return current_; }
  // What a fresh controller with no stored preference shows (the restaurant
  // preset in the store's mode): the look of a view no root serves.
  static const PosThemeData& startTheme();
  const PosThemeData& stored() const { return stored_; }
  QString appearance() const { return appearance_; }
  static bool isAppearanceValue(const QString& value);

  // Fetches the store's theme ("/store/pos-theme") and applies the reply's
  // "data" object; any failure leaves the theme as it is. Never throws.
  QCoro::Task<void> refresh();
  // Applies a theme document; an empty object changes nothing. Listeners hear
  // of it only when it differs; "pos_theme_v1" is written either way.
  QCoro::Task<void> apply(nlohmann::ordered_json doc);
  // "store", "light", "dark" or "black"; anything else is ignored.
  QCoro::Task<void> setAppearance(QString value);
  // Back to the restaurant preset; "pos_theme_v1" removed. The override stays.
  QCoro::Task<void> clear();
  // Re-reads "pos_appearance_v1" and "pos_theme_v1".
  void loadCached();

  // QML entry points (fire and forget).
  Q_INVOKABLE void setAppearanceMode(const QString& value);
  Q_INVOKABLE void refreshTheme();

  QString mode() const { return current_.mode; }
  bool isDark() const { return current_.isDark(); }
  bool isBlack() const { return current_.isBlack(); }
  QString preset() const { return current_.preset; }
  QString logoMode() const { return current_.logoMode; }
  bool headerShowsStoreName() const { return current_.headerShowsStoreName(); }
  QString logoUrl() const { return current_.logoUrl.value_or(QString()); }
  QString iconUrl() const { return current_.iconUrl.value_or(QString()); }
  QString iconDarkUrl() const { return current_.iconDarkUrl.value_or(QString()); }
  int revision() const { return revision_; }

  // The theme the views of `engine` follow: the one served to it (serve()),
  // or null. The theme's QML singletons read it when the engine makes them.
  static PosThemeController* servedTo(QQmlEngine* engine);
  void serve(QQmlEngine& engine);
  // The current theme of the engine that made `qmlObject`, else startTheme().
  static const PosThemeData& currentFor(const QObject* qmlObject);

 signals:
  // The stored theme changed to a different value, or the override changed.
  void changed();
  // The stored theme changed to a different value.
  void storedChanged();

 private:
  void setStored(const PosThemeData& theme);
  void setAppearanceValue(const QString& value);
  void recompute();

  CacheHelper& prefs_;
  PosThemeRepository repository_;
  PosThemeData stored_;
  QString appearance_ = QStringLiteral("store");
  PosThemeData current_;
  int revision_ = 0;
};

}  // namespace vel
