#pragma once
// The letter rail beside the product list in letters mode: a thin strip of
// the index's 55 letters along the end edge. A touch or a drag picks the
// letter under the finger (the nearest one with products when it has none),
// jumps the list to that letter's first row, shows the letter in a bubble
// and magnifies the letters near the finger like a dock. Scrolling the list
// by hand moves the highlighted letter (and the rows' header) to the letter
// of the top row's first product. The geometry and the lens are plain
// functions; LetterRail.qml draws the cells this model lays out.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/state/list_model.h"
#include "features/menu/domain/alpha_index.h"

namespace vel {

// One letter (or dot) of the rail as drawn.
struct RailCell {
  int rank = 0;
  QString label;
  double x = 0;  // centre, in the strip
  double y = 0;  // centre, lens shift included
  double scale = 1;
  bool dot = false;
  int tone = 0;  // 0 text, 1 accent (current), 2 muted (no products)
  bool operator==(const RailCell&) const = default;
};

// How the lens moves and grows a letter at centre y.
struct RailLens {
  double shift = 0;  // along the rail, away from the finger
  double dx = 0;     // towards the list, unsigned
  double scale = 1;
};

struct LetterRailGeometry {
  static constexpr double kStripWidth = 28;
  static constexpr double kHitWidth = 48;
  static constexpr double kInset = 4;  // the strip starts 4 below the hit area's top, 8 shorter
  // The rank under y on a rail of height h with n cells, within 0..n-1.
  static int rankAt(double y, double h, int n);
  // The nearest rank whose slot holds products: 1 after, 1 before, 2 after,
  // 2 before...; -1 when no slot does.
  static int nearestFilled(const AlphaIndex& index, int rank);
  // The greatest rank whose start is at or before the product position.
  static int rankOfPosition(const AlphaIndex& index, int position);
  // Only every step-th rank is labelled on a crowded rail.
  static int labelStep(double cell);
  static double fontSize(double cell);
  static RailLens lensAt(double centreY, double dragY, double cell, double amount);
};

class LetterRailModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the menu pane's")
  Q_PROPERTY(bool shown READ shown NOTIFY indexChanged)
  Q_PROPERTY(double railHeight READ railHeight WRITE setRailHeight NOTIFY layoutChanged)
  Q_PROPERTY(double rowExtent READ rowExtent WRITE setRowExtent NOTIFY layoutChanged)
  Q_PROPERTY(int perRow READ perRow WRITE setPerRow NOTIFY layoutChanged)
  Q_PROPERTY(bool rtl READ rtl WRITE setRtl NOTIFY layoutChanged)
  Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY layoutChanged)
  // The lens as the view animates it (0..1), and where it runs to.
  Q_PROPERTY(double lens READ lens WRITE setLens NOTIFY lensChanged)
  Q_PROPERTY(double lensTarget READ lensTarget NOTIFY lensChanged)
  Q_PROPERTY(int currentRank READ currentRank NOTIFY currentChanged)
  Q_PROPERTY(QString currentLabel READ currentLabel NOTIFY currentChanged)
  Q_PROPERTY(int currentCount READ currentCount NOTIFY currentChanged)
  Q_PROPERTY(QString bubble READ bubble NOTIFY bubbleChanged)
  Q_PROPERTY(double fontSize READ fontSizeNow NOTIFY layoutChanged)
  Q_PROPERTY(vel::RowListModel* cells READ cells CONSTANT)

 public:
  explicit LetterRailModel(QObject* parent = nullptr);

  void setIndex(std::shared_ptr<const AlphaIndex> index);
  const std::shared_ptr<const AlphaIndex>& index() const { return index_; }
  bool shown() const { return index_ && railHeight_ > 0; }
  double railHeight() const { return railHeight_; }
  void setRailHeight(double h);
  double rowExtent() const { return rowExtent_; }
  void setRowExtent(double v);
  int perRow() const { return perRow_; }
  void setPerRow(int v);
  bool rtl() const { return rtl_; }
  void setRtl(bool v);
  bool reduceMotion() const { return reduceMotion_; }
  void setReduceMotion(bool v);
  double lens() const { return lens_; }
  void setLens(double v);
  double lensTarget() const { return touching_ && !reduceMotion_ ? 1 : 0; }
  int currentRank() const { return current_; }
  QString currentLabel() const;
  int currentCount() const;
  QString bubble() const { return bubble_.value_or(QString()); }
  bool touching() const { return touching_; }
  std::optional<double> dragY() const { return dragY_; }
  RowListModel* cells() { return &cells_; }
  const std::vector<RailCell>& cellRows() const { return cells_.rows(); }
  double fontSizeNow() const;

  // A touch or drag at y in the hit area of the given height.
  Q_INVOKABLE void touchAt(double y, double hitHeight);
  // The finger left (tap up, drag end or cancel).
  Q_INVOKABLE void release();
  // The list scrolled to this offset (pixels past its first row).
  Q_INVOKABLE void scrolledTo(double pixels);
  // The list's top row starts with this product (what the view itself
  // reports, exact also where it lays out far rows by estimate).
  Q_INVOKABLE void topIndexIs(int first);

 signals:
  void indexChanged();
  void layoutChanged();
  void lensChanged();
  void currentChanged();
  void bubbleChanged();
  // Move the list to this offset (the view clamps it to its range), that
  // is to the row that starts with this product.
  void jumpRequested(double offset, int firstOfRow);
  // A new letter under the finger (the navigation tick).
  void ticked();

 private:
  void railAt(double y, double h);
  void setCurrent(int rank);
  void relayout();

  std::shared_ptr<const AlphaIndex> index_;
  double railHeight_ = 0;
  double rowExtent_ = 0;
  int perRow_ = 1;
  bool rtl_ = false;
  bool reduceMotion_ = false;
  double lens_ = 0;
  bool touching_ = false;
  int current_ = 0;
  int lastRank_ = -1;
  double lastPixels_ = 0;
  std::optional<QString> bubble_;
  std::optional<double> dragY_;
  ListModel<RailCell> cells_;
};

}  // namespace vel
