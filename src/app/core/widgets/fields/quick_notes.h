#pragma once
// Saved and suggested short notes for the order-note dialog. Saved notes live
// under "quick_notes_v1" as a JSON array, newest first, in the preference
// store each call is given.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include "core/helpers/cache_helper.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class QuickNotes {
 public:
  static inline const QString kKey = QStringLiteral("quick_notes_v1");
  static constexpr int kMaxSaved = 12;
  static constexpr int kMaxLength = 40;

  // The saved notes; empty when missing or unreadable.
  static QStringList saved(const CacheHelper& prefs);
  // The presets of a business vertical ("cafe", "salon", "pharmacy", else the default set).
  static QStringList presetsFor(const QString& vertical);
  // The vertical of the cached store (empty when unknown).
  static QString currentVertical(const CacheHelper& prefs);
  // Saved notes, then the vertical's presets not saved already.
  static QStringList load(const CacheHelper& prefs);
  static QStringList load(const CacheHelper& prefs, const QString& vertical);
  // Both write before they first wait, so `prefs` need only outlive the call.
  static QCoro::Task<void> save(CacheHelper& prefs, QString note);
  static QCoro::Task<void> remove(CacheHelper& prefs, QString note);
  // The note text with `note` added, or taken out when present.
  static QString toggle(const QString& text, const QString& note);
};

// The engine makes this one, so the view hands it the store (`prefs`); with
// none it offers the default presets and saves nothing.
class QmlQuickNotes : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(QuickNotes)
  QML_SINGLETON
  Q_PROPERTY(vel::CacheHelper* prefs READ prefs WRITE setPrefs NOTIFY prefsChanged)
  Q_PROPERTY(QStringList notes READ notes NOTIFY changed)

 public:
  CacheHelper* prefs() const { return prefs_; }
  void setPrefs(CacheHelper* prefs);
  QStringList notes() const;
  Q_INVOKABLE void save(const QString& note);
  Q_INVOKABLE void remove(const QString& note);
  Q_INVOKABLE QString toggle(const QString& text, const QString& note) const { return QuickNotes::toggle(text, note); }

 signals:
  void prefsChanged();
  void changed();

 private:
  QPointer<CacheHelper> prefs_;
};

}  // namespace vel
