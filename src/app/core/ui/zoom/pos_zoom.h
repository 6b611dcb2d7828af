#pragma once
// The cashier's UI zoom: 80 % to 130 % in steps of 10, persisted, and the zoom
// actually applied for a window size. The composition root makes the till's
// one (QML: PosZoom), which the start-up loads and the screen scaling
// follows.
#include <QtCore/QObject>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace vel {

class CacheHelper;

class PosZoom : public QObject {
  Q_OBJECT
  Q_PROPERTY(int percent READ percent NOTIFY percentChanged)
  Q_PROPERTY(double scale READ scale NOTIFY percentChanged)

 public:
  static inline const QString kKey = QStringLiteral("pos_t1157_zoom");
  static constexpr int kMin = 80;
  static constexpr int kMax = 130;
  static constexpr int kStep = 10;

  // The zoom is kept in `prefs`, which outlives this object.
  explicit PosZoom(CacheHelper& prefs, QObject* parent = nullptr) : QObject(parent), prefs_(prefs) {}

  int percent() const { return percent_; }
  double scale() const { return percent_ / 100.0; }

  // 100 for nothing; else to the nearest 10 (halves away from zero), clamped
  // to 80..130.
  static int snap(std::optional<qint64> value);
  // Reads "pos_t1157_zoom" (after the store's init); anything unreadable
  // gives 100.
  void load();
  // Sets the snapped value (told to listeners when it changes) and stores it;
  // a failed write leaves the new zoom in force.
  Q_INVOKABLE void set(int percent);

  // The zoom to apply on a window of this logical size: zooming out always
  // applies; zooming in never leaves less than 600 x 540 for the layout.
  double effective(QSizeF windowSize) const { return effectiveFor(scale(), windowSize); }
  Q_INVOKABLE double effectiveFor(double width, double height) const { return effective(QSizeF(width, height)); }
  static double effectiveFor(double scale, QSizeF windowSize);

 signals:
  void percentChanged();

 private:
  void setPercent(int p);
  CacheHelper& prefs_;
  int percent_ = 100;
};

}  // namespace vel
