#pragma once
// Saved and suggested short notes for the order-note dialog. Saved notes live
// under "quick_notes_v1" as a JSON array, newest first.
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class QuickNotes {
 public:
  static inline const QString kKey = QStringLiteral("quick_notes_v1");
  static constexpr int kMaxSaved = 12;
  static constexpr int kMaxLength = 40;

  // The saved notes; empty when missing or unreadable.
  static QStringList saved();
  // The presets of a business vertical ("cafe", "salon", "pharmacy", else the default set).
  static QStringList presetsFor(const QString& vertical);
  // The vertical of the cached store (empty when unknown).
  static QString currentVertical();
  // Saved notes, then the vertical's presets not saved already.
  static QStringList load();
  static QStringList load(const QString& vertical);
  static QCoro::Task<void> save(QString note);
  static QCoro::Task<void> remove(QString note);
  // The note text with `note` added, or taken out when present.
  static QString toggle(const QString& text, const QString& note);
};

class QmlQuickNotes : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(QuickNotes)
  QML_SINGLETON
  Q_PROPERTY(QStringList notes READ notes NOTIFY changed)

 public:
  QStringList notes() const { return QuickNotes::load(); }
  Q_INVOKABLE void save(const QString& note);
  Q_INVOKABLE void remove(const QString& note);
  Q_INVOKABLE QString toggle(const QString& text, const QString& note) const { return QuickNotes::toggle(text, note); }

 signals:
  void changed();
};

}  // namespace vel
