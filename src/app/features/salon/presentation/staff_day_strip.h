#pragma once
// The staff day strip above the board's columns: one row per staff member,
// one block per appointment on an hour grid of today, and a mark at the
// current time. staffDayStripOf lays it out; StaffDayStrip is what the view
// draws (the board feeds it on each load and moves its mark each minute).
//
// Every x is worked out left to right and mirrored here for a right-to-left
// strip, so the view places items by x alone.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>
#include <vector>

#include "core/state/list_model.h"
#include "features/salon/domain/salon_records.h"

namespace vel {

class ClockTimer;

struct StaffStripGeometry {
  static constexpr int perHour = 120;
  static constexpr int rowHeight = 50;
  static constexpr int headerHeight = 28;
  static constexpr int blockHeight = 38;
  static constexpr int blockTop = 6;
  static constexpr int minBlockWidth = 28;
  static constexpr int labelWidth = 112;
  static constexpr int labelTop = 6;
  static constexpr int labelInset = 4;
};

struct StaffStripRow {
  QString staffId;
  // "—" for a staff member with no name.
  QString name;
  bool operator==(const StaffStripRow&) const = default;
};

struct StaffStripHour {
  int hour = 0;
  int x = 0;
  QString label;
  bool operator==(const StaffStripHour&) const = default;
};

struct StaffStripBlock {
  QString apptId;
  int row = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  // "#AARRGGBB", or empty for the theme's primary colour.
  QString color;
  QString text;
  // The start alone, for a block too short to hold the client's name at a
  // readable size.
  QString startText;
  bool operator==(const StaffStripBlock&) const = default;
};

struct StaffStripLayout {
  int startHour = 10;
  int endHour = 22;
  int width = 0;
  int height = 0;
  std::vector<StaffStripRow> rows;
  std::vector<StaffStripHour> lines;
  std::vector<StaffStripHour> labels;
  std::vector<StaffStripBlock> blocks;
  std::optional<int> nowX;
  bool operator==(const StaffStripLayout&) const = default;
};

// The strip of `appointments` for the day of `now` (local time). An
// appointment that began before that day counts from its midnight and one
// that ends after it runs to 24:00; a block never leaves the timeline.
StaffStripLayout staffDayStripOf(const std::vector<AppointmentModel>& appointments,
                                 const std::vector<std::pair<QString, QString>>& staffNames, const QDateTime& now,
                                 bool rightToLeft);

// The block's colour by status; empty for the theme's primary.
QString staffStripColor(AppointmentStatus status);

class StaffDayStrip : public QObject {
  Q_OBJECT
  // StaffDayStrip is the strip's QML file.
  QML_NAMED_ELEMENT(StaffDayStripModel)
  QML_UNCREATABLE("the board keeps its strip")
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  Q_PROPERTY(int timelineWidth READ timelineWidth NOTIFY changed)
  Q_PROPERTY(int timelineHeight READ timelineHeight NOTIFY changed)
  Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY changed)
  // -1 when the mark is off the grid.
  Q_PROPERTY(int nowX READ nowX NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
  Q_PROPERTY(QAbstractItemModel* lines READ lines CONSTANT)
  Q_PROPERTY(QAbstractItemModel* labels READ labels CONSTANT)
  Q_PROPERTY(QAbstractItemModel* blocks READ blocks CONSTANT)

 public:
  explicit StaffDayStrip(QObject* parent = nullptr);
  ~StaffDayStrip() override;

  void show(std::vector<AppointmentModel> appointments, std::vector<std::pair<QString, QString>> staffNames,
            bool rightToLeft);
  const StaffStripLayout& layout() const { return layout_; }

  bool empty() const { return layout_.rows.empty(); }
  int timelineWidth() const { return layout_.width; }
  int timelineHeight() const { return layout_.height; }
  bool rightToLeft() const { return rightToLeft_; }
  int nowX() const { return layout_.nowX.value_or(-1); }
  QAbstractItemModel* rows() { return &rows_; }
  QAbstractItemModel* lines() { return &lines_; }
  QAbstractItemModel* labels() { return &labels_; }
  QAbstractItemModel* blocks() { return &blocks_; }

 signals:
  void changed();
  // A block was tapped (the board opens its ticket).
  void opened(const QString& apptId);

 public:
  Q_INVOKABLE void open(const QString& apptId) { emit opened(apptId); }

 private:
  void relayout();

  std::vector<AppointmentModel> appointments_;
  std::vector<std::pair<QString, QString>> staffNames_;
  bool rightToLeft_ = false;
  StaffStripLayout layout_;
  ListModel<StaffStripRow> rows_;
  ListModel<StaffStripHour> lines_;
  ListModel<StaffStripHour> labels_;
  ListModel<StaffStripBlock> blocks_;
  ClockTimer* minute_ = nullptr;
};

}  // namespace vel
