#pragma once
// One table's card on the floor, painted as one item: a bar in the status
// colour along the start side, the name with the kitchen chip, the seats
// and zone, and at the bottom either the status word or, for a busy table,
// its minutes, paid chip and total; the more button at the top end corner.
//
// A floor opens with a screenful of cards at once, and a card made of a
// dozen QML items and texts cost about ten times a plain tile: the card
// paints its texts and chips itself and handles its own tap, long press and
// more button. Its rows come from the cards model as required properties;
// what all cards share (colours, mirroring, compact) comes from one
// TableCardLook per grid.
//
// The parts a person reads or taps stay findable by their names (the status
// word, the total, the more button) as bare items over what is painted.
#include <QtCore/QBasicTimer>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtCore/QHash>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include <QtGui/QGlyphRun>

#include <memory>

namespace vel {

// A line of a card shaped once: its glyphs, the part set in the tail's
// font after them, and its natural width and line height.
struct TableCardText {
  QList<QGlyphRun> head;
  QList<QGlyphRun> tail;
  double width = 0;
  double height = 0;
};

// What every card of a grid shares beside its own row: the colours, the
// mirroring, compact or not, the cards' size, the words already shaped, and
// where the cards' taps go. One per grid, so that making a card binds
// nothing but its row.
class TableCardLook : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor surface MEMBER surface NOTIFY changed)
  Q_PROPERTY(QColor border MEMBER border NOTIFY changed)
  Q_PROPERTY(QColor ink MEMBER ink NOTIFY changed)
  Q_PROPERTY(QColor inkMuted MEMBER inkMuted NOTIFY changed)
  Q_PROPERTY(QColor success MEMBER success NOTIFY changed)
  Q_PROPERTY(QColor warning MEMBER warning NOTIFY changed)
  Q_PROPERTY(bool dark MEMBER dark NOTIFY changed)
  Q_PROPERTY(bool rtl MEMBER rtl NOTIFY changed)
  Q_PROPERTY(bool compact MEMBER compact NOTIFY changed)
  // The size of every card.
  Q_PROPERTY(QSizeF cardSize MEMBER cardSize NOTIFY changed)

 public:
  explicit TableCardLook(QObject* parent = nullptr);
  // A card's body: the outline and the status bar along its start side,
  // drawn once for each size and status colour and kept until the colours
  // change. Read while the grid's window draws (its scene is then still).
  const QImage& body(const QSizeF& size, const QColor& bar, qreal pixelRatio);
  // `text` shaped in `font`, from `tailFrom` on in `tailFont`. The same
  // words recur on most cards (Free, the seats and zone): each is shaped
  // once for the grid.
  std::shared_ptr<const TableCardText> shape(const QString& text, const QFont& font, int tailFrom = -1,
                                             const QFont& tailFont = {});

  QColor surface = Qt::white;
  QColor border = Qt::lightGray;
  QColor ink = Qt::black;
  QColor inkMuted = Qt::darkGray;
  QColor success = QColor(0x04, 0x78, 0x57);
  QColor warning = QColor(0xC2, 0x41, 0x0C);
  bool dark = false;
  bool rtl = false;
  bool compact = false;
  QSizeF cardSize;

 signals:
  void changed();
  // A card's tap and long press (or its more button), for the grid.
  void tapped(const QString& tableId);
  void longPressed(const QString& tableId);

 private:
  QHash<QString, QImage> bodies_;
  QHash<QString, std::shared_ptr<const TableCardText>> shapes_;
};

// A named place on a card (the status word, the total, the more button):
// nothing of its own is drawn, it tells where the card drew that part and
// what it reads.
class TableCardPart : public QQuickItem {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QString text READ text NOTIFY textChanged)

 public:
  explicit TableCardPart(QQuickItem* parent = nullptr) : QQuickItem(parent) {}
  QString text() const { return text_; }
  void setText(const QString& text);

 signals:
  void textChanged();

 private:
  QString text_;
};

class TableCard : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString tableId READ tableId WRITE setTableId NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(QString name MEMBER name_ WRITE setName NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(QString status MEMBER status_ WRITE setStatus NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(QString statusWord MEMBER statusWord_ WRITE setStatusWord NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(QString subtitle MEMBER subtitle_ WRITE setSubtitle NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(QString chef MEMBER chef_ WRITE setChef NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(QString chefWord MEMBER chefWord_ WRITE setChefWord NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(QString chefTip MEMBER chefTip_ WRITE setChefTip NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(QString minutes MEMBER minutes_ WRITE setMinutes NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(bool minutesWarn MEMBER minutesWarn_ WRITE setMinutesWarn NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(QString paid MEMBER paid_ WRITE setPaid NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(QString paidWord MEMBER paidWord_ WRITE setPaidWord NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(QString paidTip MEMBER paidTip_ WRITE setPaidTip NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(bool hasTotal MEMBER hasTotal_ WRITE setHasTotal NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(QString total MEMBER total_ WRITE setTotal NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(QString currency MEMBER currency_ WRITE setCurrency NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(QString semantics MEMBER semantics_ WRITE setSemantics NOTIFY rowChanged REQUIRED)
  Q_PROPERTY(vel::TableCardLook* look READ look WRITE setLook NOTIFY lookChanged)
  // The more button held down (drawn pressed).
  Q_PROPERTY(bool morePressed READ morePressed NOTIFY morePressedChanged)

 public:
  explicit TableCard(QQuickItem* parent = nullptr);
  ~TableCard() override;

  QString tableId() const { return tableId_; }
  void setTableId(const QString& v);
  void setName(const QString& v) { setText(name_, v); }
  void setStatus(const QString& v) { setText(status_, v); }
  void setStatusWord(const QString& v) { setText(statusWord_, v); }
  void setSubtitle(const QString& v) { setText(subtitle_, v); }
  void setChef(const QString& v) { setText(chef_, v); }
  void setChefWord(const QString& v) { setText(chefWord_, v); }
  void setChefTip(const QString& v) { setText(chefTip_, v); }
  void setMinutes(const QString& v) { setText(minutes_, v); }
  void setMinutesWarn(bool v);
  void setPaid(const QString& v) { setText(paid_, v); }
  void setPaidWord(const QString& v) { setText(paidWord_, v); }
  void setPaidTip(const QString& v) { setText(paidTip_, v); }
  void setHasTotal(bool v);
  void setTotal(const QString& v) { setText(total_, v); }
  void setCurrency(const QString& v) { setText(currency_, v); }
  void setSemantics(const QString& v) { setText(semantics_, v); }
  TableCardLook* look() const { return look_; }
  void setLook(TableCardLook* look);
  bool morePressed() const { return morePressed_; }

  void paint(QPainter* painter) override;

 signals:
  void rowChanged();
  void lookChanged();
  void morePressedChanged();

 protected:
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void updatePolish() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // A run of text as it is painted: its font, its box and its colour.
  struct Run {
    QString text;
    QFont font;
    QRectF box;
    QColor color;
    bool elide = false;
    // From `tailFrom` on, the text is set in `tailFont` and `tailColor`.
    int tailFrom = -1;
    QFont tailFont;
    QColor tailColor;
    // Shaped when laid out, drawn as it stands.
    std::shared_ptr<const TableCardText> shaped;
  };
  // A tinted pill with its word centred.
  struct Pill {
    bool shown = false;
    QRectF box;
    QColor tone;
    double alpha = 0.14;
    Run word;
  };
  void setText(QString& field, const QString& v);
  void changedRow();
  void lookMoved();
  QColor statusColor() const;
  bool compact() const { return look_ && look_->compact; }
  bool rtl() const { return look_ && look_->rtl; }
  // Places every part for the card's size, row and look.
  void lay();
  void placePart(QPointer<TableCardPart>& part, const QString& prefix, bool shown, const QRectF& box,
                 const QString& text);
  void setMorePressed(bool v);
  void paintRun(QPainter* painter, const Run& run) const;
  // Shapes `run` and gives its natural width and line height.
  QSizeF shapeRun(Run& run);

  QString tableId_;
  QString name_;
  QString status_;
  QString statusWord_;
  QString subtitle_;
  QString chef_;
  QString chefWord_;
  QString chefTip_;
  QString minutes_;
  bool minutesWarn_ = false;
  QString paid_;
  QString paidWord_;
  QString paidTip_;
  bool hasTotal_ = false;
  QString total_;
  QString currency_;
  QString semantics_;
  QPointer<TableCardLook> look_;

  // As last laid out.
  bool laid_ = false;
  Run nameRun_;
  Pill chefPill_;
  Run subtitleRun_;
  QRectF dot_;
  Run stateRun_;
  Pill minutesPill_;
  Pill paidPill_;
  Run totalRun_;
  QRectF moreBox_;
  Run moreGlyph_;

  QPointer<TableCardPart> statePart_;
  QPointer<TableCardPart> totalPart_;
  QPointer<TableCardPart> morePart_;

  // The press in hand: where it started and whether it was on the more
  // button; a long press is answered once and ends the press.
  bool pressed_ = false;
  bool pressOnMore_ = false;
  bool inside_ = false;
  bool held_ = false;
  bool morePressed_ = false;
  QBasicTimer hold_;
};

}  // namespace vel
