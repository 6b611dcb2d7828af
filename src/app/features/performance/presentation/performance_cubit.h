#pragma once
// The performance page's state holder: the report of a range with the
// change against the range before it, and the last good result kept in the
// till's PerformanceMemory so that the same signed-in user opening the page
// again on the same range sees the last figures at once while they refresh.
#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>

#include "core/errors/failures.h"
#include "core/state/cubit.h"
#include "features/performance/domain/entities/personal_kpis.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct PerformanceState {
  enum class Kind { initial, loading, loaded, error };
  Kind kind = Kind::initial;
  std::optional<PersonalKpis> kpis;  // loaded
  QString message;                   // error
  bool operator==(const PerformanceState&) const = default;
};

// The last good result and the key it belongs to, for the life of the
// till. The key is a digest of the bearer token and the two dates: the
// token itself is never kept here.
class PerformanceMemory {
 public:
  static QByteArray keyFor(const QString& token, const QString& from, const QString& to);
  const std::optional<PersonalKpis>* find(const QByteArray& key) const;
  void keep(QByteArray key, PersonalKpis result);
  void clear();

 private:
  QByteArray key_;
  std::optional<PersonalKpis> result_;
};

// What the cubit asks of the till.
class PerformanceSource {
 public:
  virtual ~PerformanceSource() = default;
  virtual QString token() const = 0;
  virtual QCoro::Task<Result<nlohmann::ordered_json>> fetch(QString from, QString to) = 0;
  virtual PerformanceMemory& memory() = 0;
};

class PerformanceCubit : public Cubit<PerformanceState> {
  Q_OBJECT
 public:
  // `source` outlives the cubit.
  explicit PerformanceCubit(PerformanceSource& source, QObject* parent = nullptr);
  ~PerformanceCubit() override;

  // Completes when the state is updated. A later fetch supersedes one still
  // running: only the latest range's answer is shown.
  QCoro::Task<void> fetch(QString from, QString to);

 private:
  PerformanceSource& source_;
  quint64 generation_ = 0;
};

}  // namespace vel
