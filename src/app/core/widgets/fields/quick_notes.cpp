/*
 * Merges the user's saved notes with presets for the store's kind of business, and edits the note
 * text itself. Changes read the whole saved list, alter it and write it back as JSON. The QML
 * wrapper forwards to these functions and emits changed after a write, so that its notes are read
 * again.
 */
#include "core/widgets/fields/quick_notes.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"

namespace vel {

namespace {

QFuture<bool> write(CacheHelper& prefs, const QStringList& notes) {
  nlohmann::ordered_json arr = nlohmann::ordered_json::array();
  for (const QString& n : notes) arr.push_back(n.toStdString());
  return prefs.putString(QuickNotes::kKey, QString::fromStdString(arr.dump()));
}

}  // namespace

QStringList QuickNotes::saved(const CacheHelper& prefs) {
  const auto raw = prefs.getDataString(kKey);
  if (!raw || raw->trimmed().isEmpty()) return {};
  // Parses without exceptions: broken text gives a discarded value, which fails the array test
  // below and so counts as no notes.
  const auto j = nlohmann::ordered_json::parse(raw->toStdString(), nullptr, false);
  if (!j.is_array()) return {};
  QStringList out;
  for (const auto& item : j)
    out.append(item.is_string() ? QString::fromStdString(item.get<std::string>()) : QString::fromStdString(item.dump()));
  return out;
}

QStringList QuickNotes::presetsFor(const QString& vertical) {
  if (vertical == QLatin1String("cafe"))
    return {QStringLiteral("سكر زيادة"), QStringLiteral("سكر خفيف"), QStringLiteral("من غير سكر"),
            QStringLiteral("حليب لوز"),  QStringLiteral("تيك أواي"), QStringLiteral("سخن جداً")};
  if (vertical == QLatin1String("salon"))
    return {QStringLiteral("أول زيارة"), QStringLiteral("عميل دايم"), QStringLiteral("بسرعة")};
  if (vertical == QLatin1String("pharmacy"))
    return {QStringLiteral("روشتة"), QStringLiteral("توصيل"), QStringLiteral("اتصل قبل التوصيل")};
  return {QStringLiteral("بدون بصل"), QStringLiteral("بدون ثوم"),  QStringLiteral("حار"),
          QStringLiteral("من غير حار"), QStringLiteral("تيك أواي"), QStringLiteral("بسرعة"),
          QStringLiteral("صوص زيادة")};
}

QString QuickNotes::currentVertical(const CacheHelper& prefs) {
  const auto user = CachingData::getCachedUserData(prefs);
  if (!user || !user->user || !user->user->store) return QString();
  // Trimmed and lowercased because presetsFor() compares exactly: " Cafe " has to become "cafe".
  return user->user->store->businessVertical.value_or(QString()).trimmed().toLower();
}

QStringList QuickNotes::load(const CacheHelper& prefs) { return load(prefs, currentVertical(prefs)); }

QStringList QuickNotes::load(const CacheHelper& prefs, const QString& vertical) {
  QStringList out = saved(prefs);
  const QStringList have = out;
  for (const QString& p : presetsFor(vertical))
    if (!have.contains(p)) out.append(p);
  return out;
}

QCoro::Task<void> QuickNotes::save(CacheHelper& prefs, QString note) {
  const QString n = note.trimmed();
  // Length counts UTF-16 units after trimming: 40 is accepted, 41 is dropped without a write.
  if (n.isEmpty() || n.size() > kMaxLength) co_return;
  // The note goes first and its older copy is skipped, so saving it again moves it to the front.
  // With 12 others saved, the list reaches 13 and the oldest falls off.
  QStringList list{n};
  for (const QString& s : saved(prefs))
    if (s != n) list.append(s);
  while (list.size() > kMaxSaved) list.removeLast();
  co_await write(prefs, list);
}

QCoro::Task<void> QuickNotes::remove(CacheHelper& prefs, QString note) {
  QStringList list = saved(prefs);
  // Matches the exact text, without trimming.
  list.removeAll(note);
  co_await write(prefs, list);
}

QString QuickNotes::toggle(const QString& text, const QString& note) {
  QStringList parts;
  // Splits at the middle dot and drops blank parts. Toggling "B" on "A" gives "A · B", and
  // toggling "A" on that gives "B".
  for (const QString& p : text.split(QChar(0x00B7))) {
    const QString t = p.trimmed();
    if (!t.isEmpty()) parts.append(t);
  }
  const qsizetype i = parts.indexOf(note);
  if (i >= 0) parts.removeAt(i);
  else parts.append(note);
  return parts.join(QStringLiteral(" · "));
}

void QmlQuickNotes::setPrefs(CacheHelper* prefs) {
  if (prefs_ == prefs) return;
  prefs_ = prefs;
  emit prefsChanged();
  emit changed();
}

QStringList QmlQuickNotes::notes() const {
  // The guarded pointer turns null when the store is destroyed, which leads back to the default
  // presets.
  return prefs_ ? QuickNotes::load(*prefs_) : QuickNotes::presetsFor(QString());
}

void QmlQuickNotes::save(const QString& note) {
  if (!prefs_) return;
  QuickNotes::save(*prefs_, note).then([this] { emit changed(); });
}

void QmlQuickNotes::remove(const QString& note) {
  if (!prefs_) return;
  QuickNotes::remove(*prefs_, note).then([this] { emit changed(); });
}

}  // namespace vel
