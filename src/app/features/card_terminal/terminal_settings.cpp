/*
 * Keeps the terminal configurations of all stores in one JSON preference and the signed-in store's
 * in memory. config() compares the current store id with the held one and reads the preference
 * only when they differ; save() replaces one entry of the document, writes it whole and then
 * refreshes the held copy. Both announce a new held configuration through changed().
 */
#include "features/card_terminal/terminal_settings.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QPointer>

#include <algorithm>
#include <cmath>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/utils/json_readers.h"

namespace vel {

namespace {

using SettingsJson = nlohmann::ordered_json;

// Clamping happens in 64 bits before the cast, so the value fits an int by then.
int clampedTerminalDelay(qint64 seconds)
{
  return int(std::clamp<qint64>(seconds, TerminalConfig::kMinDelaySeconds, TerminalConfig::kMaxDelaySeconds));
}

}  // namespace

QString terminalModeName(TerminalMode mode)
{
  return mode == TerminalMode::simulator ? QStringLiteral("simulator") : QStringLiteral("off");
}

QString simOutcomeName(SimOutcome outcome)
{
  // approve leaves the switch for the return at the end, which also serves a value outside the
  // enum. With no default case, a compiler can warn when a new outcome is not handled.
  switch (outcome) {
    case SimOutcome::approve: break;
    case SimOutcome::insufficientFunds: return QStringLiteral("insufficientFunds");
    case SimOutcome::cardBlocked: return QStringLiteral("cardBlocked");
    case SimOutcome::timeout: return QStringLiteral("timeout");
    case SimOutcome::cancelledByCustomer: return QStringLiteral("cancelledByCustomer");
    case SimOutcome::networkDrop: return QStringLiteral("networkDrop");
    case SimOutcome::random: return QStringLiteral("random");
  }
  return QStringLiteral("approve");
}

const std::vector<SimOutcome>& simOutcomes()
{
  // fromJson finds outcomes by going through this list. One missing here would still be written by
  // toJson but read back as approve.
  static const std::vector<SimOutcome> all{SimOutcome::approve,     SimOutcome::insufficientFunds,
                                           SimOutcome::cardBlocked, SimOutcome::timeout,
                                           SimOutcome::cancelledByCustomer, SimOutcome::networkDrop,
                                           SimOutcome::random};
  return all;
}

TerminalConfig TerminalConfig::fromJson(const SettingsJson& json)
{
  TerminalConfig c;
  const QString mode = coerceString(jsonField(json, "mode")).value_or(QString());
  c.mode = mode == terminalModeName(TerminalMode::simulator) ? TerminalMode::simulator : TerminalMode::off;
  const QString outcome = coerceString(jsonField(json, "sim_outcome")).value_or(QString());
  for (const SimOutcome o : simOutcomes())
    if (outcome == simOutcomeName(o)) c.simOutcome = o;
  // Examples: 20.9 is cut to 20 and held at 15; 0.5 is cut to 0 and raised to 1; -4 becomes -1
  // first and then 1.
  const std::optional<double> delay = coerceDouble(jsonField(json, "sim_delay_seconds"));
  // Far out of range reads as the nearest end, without going through an
  // integer it does not fit.
  c.simDelaySeconds = delay ? clampedTerminalDelay(qint64(std::clamp(std::trunc(*delay), -1.0, 100.0))) : 3;
  c.terminalId = coerceString(jsonField(json, "terminal_id")).value_or(QString());
  return c;
}

SettingsJson TerminalConfig::toJson() const
{
  SettingsJson out = SettingsJson::object();
  out["mode"] = terminalModeName(mode).toStdString();
  out["sim_outcome"] = simOutcomeName(simOutcome).toStdString();
  out["sim_delay_seconds"] = simDelaySeconds;
  out["terminal_id"] = terminalId.toStdString();
  return out;
}

TerminalConfig TerminalConfig::copyWith(std::optional<TerminalMode> newMode, std::optional<SimOutcome> newOutcome,
                                        std::optional<int> newDelay, std::optional<QString> newId) const
{
  TerminalConfig c = *this;
  if (newMode) c.mode = *newMode;
  if (newOutcome) c.simOutcome = *newOutcome;
  // The delay is clamped even when none is given, which also corrects a value set directly on the
  // struct. For the id, an empty string replaces the old one, while an absent one keeps it.
  c.simDelaySeconds = clampedTerminalDelay(newDelay.value_or(simDelaySeconds));
  if (newId) c.terminalId = *newId;
  return c;
}

QString TerminalConfig::effectiveTerminalId() const
{
  return terminalId.isEmpty() ? QStringLiteral("SIM-000000") : terminalId;
}

TerminalSettings::TerminalSettings(CacheHelper& prefs, QObject* parent) : QObject(parent), prefs_(prefs) {}

QString TerminalSettings::storeId() const
{
  // Each link from the login to the store id can be absent, so all are tested before the id is
  // read.
  const std::shared_ptr<const LoginModel> login = CachingData::getCachedUserData(prefs_);
  if (login && login->user && login->user->store && login->user->store->id && !login->user->store->id->isEmpty())
    return *login->user->store->id;
  return QStringLiteral("_");
}

QString TerminalSettings::defaultTerminalId(const QString& storeId)
{
  QString kept;
  for (const QChar c : storeId)
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) kept.append(c);
  // "store-12ab9" keeps "store12ab9", whose last six give "SIM-E12AB9"; "42" is padded to
  // "SIM-000042".
  kept = kept.size() > 6 ? kept.right(6) : kept.rightJustified(6, u'0');
  return (QStringLiteral("SIM-") + kept).toUpper();
}

SettingsJson TerminalSettings::all() const
{
  const QString text = prefs_.getDataString(kPrefKey).value_or(QString());
  if (text.isEmpty()) return SettingsJson::object();
  // With exceptions turned off, malformed text parses to a discarded value. That is not an object,
  // so it ends as an empty document like any other wrong type.
  SettingsJson json = SettingsJson::parse(text.toStdString(), nullptr, false);
  return json.is_object() ? json : SettingsJson::object();
}

TerminalConfig TerminalSettings::config()
{
  const QString store = storeId();
  // heldStore_ is empty at first, so the first call always reads. Both held fields are set before
  // the signal, so a slot that calls config() again for the same store gets the new value and does
  // not start another read.
  if (heldStore_ != store) {
    heldStore_ = store;
    const SettingsJson entry = jsonField(all(), store.toStdString());
    held_ = entry.is_object() ? TerminalConfig::fromJson(entry) : TerminalConfig{};
    emit changed();
  }
  return held_;
}

QCoro::Task<bool> TerminalSettings::save(TerminalConfig config)
{
  // The store id is taken before the wait, so the entry and the held copy belong to the same store
  // even if another signs in meanwhile; the next config() then sees the difference and reads
  // again.
  const QString store = storeId();
  if (config.terminalId.trimmed().isEmpty()) config.terminalId = defaultTerminalId(store);
  SettingsJson entries = all();
  entries[store.toStdString()] = config.toJson();
  // The object can be destroyed while the write is pending. After the wait, members are touched
  // only if this pointer is still set; otherwise just the result is returned.
  const QPointer<TerminalSettings> self(this);
  const QString text = QString::fromStdString(entries.dump());
  const bool stored = co_await prefs_.putString(kPrefKey, text);
  if (!self) co_return stored;
  // The configuration is held and announced whatever the write gave, so after a failure it applies
  // in memory and only the returned false tells the caller.
  heldStore_ = store;
  held_ = config;
  emit changed();
  co_return stored;
}

}  // namespace vel
