#pragma once
// The personal performance page's model, made by the page: whether the
// signed-in user may see it ("report_sales"), the chosen range (today and
// the six days before at first), the six tiles and the bars of the range,
// fed by the page's own PerformanceCubit. The report itself is the till's
// (PerformancePorts).
#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>

#include "core/state/list_model.h"
#include "features/performance/presentation/performance_cubit.h"

namespace vel {

class CacheHelper;

class PerformancePorts : public QObject, public PerformanceSource {
  Q_OBJECT
  QML_ANONYMOUS
 public:
  using QObject::QObject;
  // The signed-in user is read from these preferences.
  virtual const CacheHelper& prefs() const = 0;
  virtual QString currencyCode() const = 0;
  virtual int currencyDecimals() const = 0;
};

struct PerformanceTile {
  QString key;
  QString label;
  QString value;
  // "", "success" or "danger".
  QString tone;
  bool operator==(const PerformanceTile&) const = default;
};

struct PerformanceBar {
  QString day;
  QString label;  // the day of the month
  double height = 4;
  QString tip;
  bool operator==(const PerformanceBar&) const = default;
};

// A bar's height: 220 x sales / the largest day's, held to 4..220 (0 when
// the largest is not above 0).
double performanceBarHeight(const Decimal& sales, const Decimal& largest);
// "↑ 12%" / "↓ 12%" with its tone, "—" without a change.
QString performanceChangeText(const std::optional<double>& pct);

class PerformancePageModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The till's side (the page gives PerformanceTill); without one nothing
  // is allowed.
  Q_PROPERTY(vel::PerformancePorts* till READ till WRITE setTill NOTIFY changed)
  Q_PROPERTY(QQuickItem* screen READ screen WRITE setScreen NOTIFY changed)
  Q_PROPERTY(bool allowed READ allowed NOTIFY changed)
  // "loading", "loaded" or "error".
  Q_PROPERTY(QString status READ status NOTIFY changed)
  Q_PROPERTY(QString message READ message NOTIFY changed)
  Q_PROPERTY(QDate from READ from NOTIFY changed)
  Q_PROPERTY(QDate to READ to NOTIFY changed)
  Q_PROPERTY(QString rangeLabel READ rangeLabel NOTIFY changed)
  Q_PROPERTY(QDate earliest READ earliest CONSTANT)
  Q_PROPERTY(QDate latest READ latest NOTIFY changed)
  Q_PROPERTY(bool hasSeries READ hasSeries NOTIFY changed)
  Q_PROPERTY(QAbstractListModel* tiles READ tiles CONSTANT)
  Q_PROPERTY(QAbstractListModel* bars READ bars CONSTANT)

 public:
  explicit PerformancePageModel(QObject* parent = nullptr);
  ~PerformancePageModel() override;

  PerformancePorts* till() const { return till_; }
  void setTill(PerformancePorts* till);
  QQuickItem* screen() const { return screen_; }
  void setScreen(QQuickItem* screen) { screen_ = screen; emit changed(); }

  bool allowed() const;
  QString status() const;
  QString message() const;
  QDate from() const { return from_; }
  QDate to() const { return to_; }
  QString rangeLabel() const;
  QDate earliest() const { return QDate(2024, 1, 1); }
  QDate latest() const;
  bool hasSeries() const;
  QAbstractListModel* tiles() const { return tiles_.get(); }
  QAbstractListModel* bars() const { return bars_.get(); }
  const std::vector<PerformanceBar>& barRows() const { return bars_->rows(); }
  const std::vector<PerformanceTile>& tileRows() const { return tiles_->rows(); }
  PerformanceCubit* cubit() const { return cubit_.get(); }

  // Fetches the current range again.
  Q_INVOKABLE void retry();
  // A picked range: the start and the end, as the picker gives them.
  Q_INVOKABLE void pickRange(const QDate& from, const QDate& to);
  // The bar's day and sales as a notice.
  Q_INVOKABLE void tapBar(int index);

 signals:
  void changed();

 private:
  void fetchRange();
  void rebuild();

  QPointer<PerformancePorts> till_;
  QPointer<QQuickItem> screen_;
  std::unique_ptr<PerformanceCubit> cubit_;
  QDate from_;
  QDate to_;
  std::unique_ptr<ListModel<PerformanceTile>> tiles_;
  std::unique_ptr<ListModel<PerformanceBar>> bars_;
};

}  // namespace vel
