/*
 * Loads a range's report together with the one before it and publishes the outcome as cubit
 * states. A fetch first shows the remembered result if its key matches, or else a loading state,
 * then waits for both replies and parses them. Good figures replace the single remembered entry
 * and are shown; a failure is shown only when no remembered figures are on screen.
 */
#include "features/performance/presentation/performance_cubit.h"

#include <QtCore/QCryptographicHash>

#include <QCoroTask>

#include "core/widgets/notices/app_notice.h"

namespace vel {

using Json = nlohmann::ordered_json;

QByteArray PerformanceMemory::keyFor(const QString& token, const QString& from, const QString& to)
{
  QCryptographicHash h(QCryptographicHash::Sha256);
  // The separators keep the three parts apart, so that moving characters from one part to its
  // neighbour gives another digest.
  h.addData((token + QLatin1Char('|') + from + QLatin1Char('|') + to).toUtf8());
  return h.result();
}

const std::optional<PersonalKpis>* PerformanceMemory::find(const QByteArray& key) const
{
  // The pointer leads into this object, so its figures last only until the next keep() or clear();
  // fetch() copies them before it first waits.
  if (!result_ || key_.isEmpty() || key != key_) return nullptr;
  return &result_;
}

void PerformanceMemory::keep(QByteArray key, PersonalKpis result)
{
  key_ = std::move(key);
  result_ = std::move(result);
}

void PerformanceMemory::clear()
{
  key_.clear();
  result_.reset();
}

PerformanceCubit::PerformanceCubit(PerformanceSource& source, QObject* parent)
    : Cubit<PerformanceState>(PerformanceState{}, parent), source_(source)
{
}

PerformanceCubit::~PerformanceCubit() = default;

QCoro::Task<void> PerformanceCubit::fetch(QString from, QString to)
{
  // The cubit may be destroyed while the replies are awaited. `self` reveals that, and the local
  // `source` avoids reading a member afterwards.
  QPointer<PerformanceCubit> self(this);
  PerformanceSource& source = source_;
  const quint64 generation = ++generation_;
  const QByteArray key = PerformanceMemory::keyFor(source.token(), from, to);
  const std::optional<PersonalKpis>* stored = source.memory().find(key);
  const bool showingStored = stored != nullptr;
  if (showingStored) {
    emitState(PerformanceState{PerformanceState::Kind::loaded, **stored, {}});
  } else {
    emitState(PerformanceState{PerformanceState::Kind::loading, std::nullopt, {}});
  }
  const std::optional<std::pair<QString, QString>> previous = previousPerformanceRange(from, to);
  // Both at once; the previous range's failure only leaves the change as
  // the reply gave it.
  QCoro::Task<Result<Json>> current = source.fetch(from, to);
  std::optional<QCoro::Task<Result<Json>>> before;
  if (previous) before.emplace(source.fetch(previous->first, previous->second));
  const Result<Json> reply = co_await current;
  std::optional<Result<Json>> previousReply;
  if (before) previousReply.emplace(co_await *before);
  // `self` is tested first because generation_ belongs to the cubit. An overtaken fetch stops
  // here, before it can overwrite the remembered result or the newer state.
  if (!self || generation != self->generation_) co_return;

  std::optional<QString> failure;
  std::optional<PersonalKpis> kpis;
  if (!reply.ok()) {
    failure = AppNotice::messageFor(reply.failure());
  } else {
    try {
      kpis = PersonalKpis::fromJson(reply.value());
      if (previousReply && previousReply->ok()) {
        try {
          const PersonalKpis prior = PersonalKpis::fromJson(previousReply->value());
          kpis = kpis->withPreviousPeriod(prior.rangeSales);
        } catch (const PerformanceReadError&) {
          // An unreadable previous report counts as none.
        }
      }
    } catch (const PerformanceReadError&) {
      failure = AppNotice::messageForText(QString());
    }
  }
  if (kpis) {
    source.memory().keep(key, *kpis);
    emitState(PerformanceState{PerformanceState::Kind::loaded, kpis, {}});
    co_return;
  }
  // A failed refresh leaves the remembered figures on screen and drops the message.
  if (showingStored) co_return;
  emitState(PerformanceState{PerformanceState::Kind::error, std::nullopt, failure.value_or(QString())});
}

}  // namespace vel
