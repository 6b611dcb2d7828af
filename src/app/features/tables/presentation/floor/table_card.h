#pragma once
// One table's card on the floor, drawn as one item: a bar in the status
// colour along the start side, the name with the kitchen chip, the seats
// and zone, and at the bottom either the status word or, for a busy table,
// its minutes, paid chip and total; the more button at the top end corner.
//
// A floor opens with a screenful of cards at once, and a card made of a
// dozen QML items and texts cost about ten times a plain tile: the card
// lays out its texts and chips itself and handles its own tap, long press
// and more button. What it shows is a few pictures (the body, each text,
// each chip) placed in the scene as they are: a picture is drawn once for
// every card of the grid that shows the same one (the body, "Free", the
// seats and zone), so a screenful of cards draws little more than their
// names. A card reads its row from the view's model item; what all cards
// share (colours, mirroring, compact, the pictures) comes from one
// TableCardLook per grid.
//
// The parts a person reads or taps stay findable by their names (the status
// word, the total, the more button) as bare items over what is painted.
// The words behind a chip or the more button show as the grid's one tooltip
// while the pointer rests on it. The card, its chips and its more button
// speak only while a screen reader is on: a spoken attachment on every card
// made costs more than the card's own drawing.
#include <QtCore/QBasicTimer>
#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtCore/QHash>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include "features/tables/presentation/floor/floor_card_row.h"

#include <QtGui/QGlyphRun>

#include <functional>
#include <memory>

class QPainter;
namespace vel {
class QmlAppTokens;
}
class QSGTexture;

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
// where the cards' taps go. One per grid, attached to the grid's view
// (`TableCard.tokens: ...` on the view), where each card finds it: making
// a card binds nothing but its row.
class TableCardLook : public QObject, public QAccessible::ActivationObserver {
  Q_OBJECT
  QML_ANONYMOUS
  // The theme's colours, read whole each time the theme moves.
  // (The app's AppTokens; kept as an object here so that this header
  // stays out of the theme's.)
  Q_PROPERTY(QObject* tokens READ tokens WRITE setTokens NOTIFY changed)
  Q_PROPERTY(bool dark MEMBER dark NOTIFY changed)
  Q_PROPERTY(bool rtl MEMBER rtl NOTIFY changed)
  Q_PROPERTY(bool compact MEMBER compact NOTIFY changed)
  // The size of every card.
  Q_PROPERTY(QSizeF cardSize MEMBER cardSize NOTIFY changed)
  // The words of the chip or button the pointer rests on (empty: none),
  // and where it lies among the cards (in the coordinates of the item the
  // cards are made in, the view's content).
  Q_PROPERTY(QString tip READ tip NOTIFY tipChanged)
  Q_PROPERTY(QRectF tipBox READ tipBox NOTIFY tipChanged)

 public:
  explicit TableCardLook(QObject* parent = nullptr);
  ~TableCardLook() override;
  QString tip() const { return tip_; }
  QRectF tipBox() const { return tipBox_; }
  // The tip of `owner`'s part at `box`; dropped only by the card that
  // showed it, so that a card the pointer leaves keeps another's tip.
  void setTip(const QObject* owner, const QString& text, const QRectF& box);
  void dropTip(const QObject* owner);
  // Whether a screen reader is on: the cards then make their spoken parts.
  bool speaking() const { return speaking_; }
  // The type of the spoken attachment (QML's Accessible), or null.
  const QMetaObject* spokenType();
  QObject* tokens() const;
  void setTokens(QObject* tokens);
  // The picture of `rect` (in a card's own coordinates) that `paint` draws on
  // `background`, made once for every card that asks with the same key while
  // one of them still shows it. The key names everything else the picture
  // depends on. Asked while the grid's window takes the scene over (the
  // cards are still then); the card's scene node keeps what it shows.
  std::shared_ptr<QSGTexture> picture(QQuickWindow* window, QByteArray key, const QRectF& rect, qreal pixelRatio,
                                      const QColor& background, const std::function<void(QPainter&)>& paint);
  // `text` shaped in `font`, from `tailFrom` on in `tailFont`. The same
  // words recur on most cards (Free, the seats and zone): each is shaped
  // once for the grid.
  std::shared_ptr<const TableCardText> shape(const QString& text, const QFont& font, int tailFrom = -1,
                                             const QFont& tailFont = {});
  // The card's font of a size and weight, in the app's own family unless
  // `cairo` is false. Kept, so that each is looked up in the font database
  // once for the grid rather than once for every line of every card.
  const QFont& font(int pixelSize, QFont::Weight weight, bool cairo = true);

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
  void tipChanged();
  // A card's tap and long press (or its more button), for the grid.
  void tapped(const QString& tableId);
  void longPressed(const QString& tableId);

 private:
  // A screen reader come or gone: the cards make or leave their spoken parts.
  void accessibilityActiveChanged(bool active) override;

  bool speaking_ = QAccessible::isActive();
  const QMetaObject* spokenType_ = nullptr;
  QString tip_;
  QRectF tipBox_;
  const QObject* tipOwner_ = nullptr;
  QHash<QByteArray, std::shared_ptr<const TableCardText>> shapes_;
  QHash<int, QFont> fonts_;
  QPointer<QmlAppTokens> tokens_;
  // Held by the cards' nodes only, so that a picture no card shows goes
  // with the last node that showed it, where the scene is drawn.
  QHash<QByteArray, std::weak_ptr<QSGTexture>> pictures_;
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

class TableCard : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  QML_ATTACHED(vel::TableCardLook)
  // The card's row, whole: read from the view's model item (its "card"
  // role) when the card is made and each time its table changes, or set.
  Q_PROPERTY(vel::FloorCard card READ card WRITE setCard NOTIFY rowChanged)
  Q_PROPERTY(QString tableId READ tableId NOTIFY rowChanged)
  Q_PROPERTY(QString name READ name NOTIFY rowChanged)
  Q_PROPERTY(QString status READ status NOTIFY rowChanged)
  Q_PROPERTY(QString semantics READ semantics NOTIFY rowChanged)
  Q_PROPERTY(vel::TableCardLook* look READ look WRITE setLook NOTIFY lookChanged)
  // The more button held down (drawn pressed).
  Q_PROPERTY(bool morePressed READ morePressed NOTIFY morePressedChanged)

 public:
  explicit TableCard(QQuickItem* parent = nullptr);
  ~TableCard() override;

  const FloorCard& card() const { return row_; }
  void setCard(const FloorCard& card);
  QString tableId() const { return row_.tableId; }
  QString name() const { return row_.name; }
  QString status() const { return row_.status; }
  QString semantics() const { return row_.semantics; }
  static TableCardLook* qmlAttachedProperties(QObject* view) { return new TableCardLook(view); }
  TableCardLook* look() const { return look_; }
  void setLook(TableCardLook* look);
  bool morePressed() const { return morePressed_; }

 private slots:
  void readRow();
  // A screen reader's press of the card and of its more button.
  void pressedAloud();
  void pressedMoreAloud();

 signals:
  void rowChanged();
  void lookChanged();
  void morePressedChanged();

 protected:
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void componentComplete() override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
  void updatePolish() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void hoverEnterEvent(QHoverEvent* event) override;
  void hoverMoveEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;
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
  // The tip of the part under `at`, or none.
  void pointAt(const QPointF& at);
  // Gives `part` (or the card, when null) its spoken role and words.
  void speak(TableCardPart* part, QAccessible::Role role, const QString& name, const QString& description,
             const char* pressSlot);
  static void paintRun(QPainter& painter, const Run& run);
  void paintMore(QPainter& painter) const;
  // Whether `rect` (around the part at `own`) lies on the card's plain
  // surface: inside its outline, clear of its corners and other parts.
  bool onPlainSurface(const QRectF& rect, const QRectF& own) const;
  static void paintPill(QPainter& painter, const Pill& pill);
  QFont font(int pixelSize, QFont::Weight weight, bool cairo = true) const;
  // Shapes `run` and gives its natural width and line height.
  QSizeF shapeRun(Run& run);

  FloorCard row_;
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
  // Made only while a screen reader is on.
  QPointer<TableCardPart> chefPart_;
  QPointer<TableCardPart> paidPart_;
  // The view's model item the row is read from, and the row's property.
  QPointer<QObject> rowSource_;
  int rowRole_ = -1;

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
