#include "features/tables/presentation/floor/table_card.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QStyleHints>
#include <QtGui/QTextLayout>
#include <QtQml/QQmlContext>
#include <QtCore/QMetaProperty>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGTexture>

#include "core/i18n/app_i18n.h"
#include "core/theme/qml_theme.h"

#include <algorithm>
#include <cmath>

namespace vel {

namespace {

// The card's insets: the start side leaves room for the status bar.
constexpr double kStartInset = 16;
constexpr double kEndInset = 14;
constexpr double kTopInset = 12;
constexpr double kBottomInset = 12;
constexpr double kBottomLine = 30;
constexpr double kGap = 6;
constexpr double kPillHeight = 24;
constexpr double kMoreSize = 36;
constexpr double kCorner = 13.5;
constexpr double kBarWidth = 5;

QFont cardFont(double pixelSize, QFont::Weight weight, bool cairo = true)
{
  QFont f;
  if (cairo) f.setFamily(QStringLiteral("Cairo"));
  f.setPixelSize(int(pixelSize));
  f.setWeight(weight);
  return f;
}

// Room around a text's box for the glyphs' antialiased edges.
constexpr double kInkMargin = 2;

// A card's pictures keep what they show: each texture goes with the last
// node that showed it, on the thread that draws the scene.
class TableCardNode : public QSGNode {
 public:
  std::vector<std::shared_ptr<QSGTexture>> held;
};

// A picture's or a shaped line's key: the bytes of everything it depends
// on, which builds far faster than text. The fonts a card sets differ only
// in size, weight and whether the family is set (the app's own).
class CardKey {
 public:
  CardKey& text(const QString& s)
  {
    const qsizetype n = s.size();
    raw(&n, sizeof n);
    raw(s.constData(), n * qsizetype(sizeof(QChar)));
    return *this;
  }
  CardKey& number(double v) { return raw(&v, sizeof v); }
  CardKey& number(int v) { return raw(&v, sizeof v); }
  CardKey& colour(const QColor& c)
  {
    const QRgb v = c.rgba();
    return raw(&v, sizeof v);
  }
  CardKey& font(const QFont& f)
  {
    const int v[3] = {f.pixelSize(), int(f.weight()),
                      (f.resolveMask() & (QFont::FamilyResolved | QFont::FamiliesResolved)) ? 1 : 0};
    return raw(v, sizeof v);
  }
  // Where `box` sits in a picture that starts at `origin`: a picture shared
  // between cards must match to the fraction of a pixel.
  CardKey& offset(const QPointF& box, const QPointF& origin) { return number(box.x() - origin.x()).number(box.y() - origin.y()); }
  CardKey& size(const QSizeF& size) { return number(size.width()).number(size.height()); }
  // A run of text as a card paints it, beside its place.
  template <class Run>
  CardKey& run(const Run& r)
  {
    text(r.text).font(r.font).colour(r.color).number(r.tailFrom);
    if (r.tailFrom >= 0) font(r.tailFont).colour(r.tailColor);
    return *this;
  }
  QByteArray take() { return std::move(bytes_); }

 private:
  CardKey& raw(const void* p, qsizetype n)
  {
    bytes_.append(static_cast<const char*>(p), n);
    return *this;
  }
  QByteArray bytes_;
};

// What the more button is called, spoken and under the pointer.
QString tableCardMoreWords() { return translate(QStringLiteral("floor.tableActions")); }

// `box` grown outward to whole pixels of the card.
QRectF wholePixels(const QRectF& box)
{
  const double left = std::floor(box.left());
  const double top = std::floor(box.top());
  return QRectF(left, top, std::ceil(box.right()) - left, std::ceil(box.bottom()) - top);
}

}  // namespace

TableCardLook::TableCardLook(QObject* parent) : QObject(parent)
{
  // The language may bring another default font with it, which the keys
  // of shaped lines and pictures do not name.
  connect(this, &TableCardLook::changed, this, [this] {
    fonts_.clear();
    shapes_.clear();
    pictures_.clear();
  });
  QAccessible::installActivationObserver(this);
}

TableCardLook::~TableCardLook() { QAccessible::removeActivationObserver(this); }

const QMetaObject* TableCardLook::spokenType()
{
  // What QML's Accessible attaches, made for a card or a part only while
  // a screen reader is on: attached to every card made, it costs more than
  // the card's own drawing.
  if (!spokenType_) spokenType_ = QMetaType::fromName("QQuickAccessibleAttached*").metaObject();
  return spokenType_;
}

void TableCardLook::accessibilityActiveChanged(bool active)
{
  if (speaking_ == active) return;
  speaking_ = active;
  emit changed();
}

void TableCardLook::setTip(const QObject* owner, const QString& text, const QRectF& box)
{
  tipOwner_ = owner;
  if (tip_ == text && tipBox_ == box) return;
  tip_ = text;
  tipBox_ = box;
  emit tipChanged();
}

void TableCardLook::dropTip(const QObject* owner)
{
  if (owner != tipOwner_) return;
  tipOwner_ = nullptr;
  setTip(nullptr, {}, {});
}

QObject* TableCardLook::tokens() const { return tokens_; }

void TableCardLook::setTokens(QObject* given)
{
  auto* tokens = qobject_cast<QmlAppTokens*>(given);
  if (tokens_ == tokens) return;
  if (tokens_) disconnect(tokens_, nullptr, this, nullptr);
  tokens_ = tokens;
  const auto read = [this] {
    if (!tokens_) return;
    surface = tokens_->surface();
    border = tokens_->border();
    ink = tokens_->ink();
    inkMuted = tokens_->inkMuted();
    success = tokens_->success();
    warning = tokens_->warning();
    emit changed();
  };
  if (tokens_) connect(tokens_, &QmlAppTokens::changed, this, read);
  read();
}

const QFont& TableCardLook::font(int pixelSize, QFont::Weight weight, bool cairo)
{
  const int key = (pixelSize * 1000 + int(weight)) * 2 + (cairo ? 1 : 0);
  auto it = fonts_.find(key);
  if (it == fonts_.end()) it = fonts_.insert(key, cardFont(pixelSize, weight, cairo));
  return *it;
}

std::shared_ptr<QSGTexture> TableCardLook::picture(QQuickWindow* window, QByteArray key, const QRectF& rect,
                                                   qreal pixelRatio, const QColor& background,
                                                   const std::function<void(QPainter&)>& paint)
{
  CardKey tail;
  tail.size(rect.size()).number(double(pixelRatio)).colour(background);
  const QByteArray full = key + tail.take();
  if (const auto it = pictures_.constFind(full); it != pictures_.constEnd())
    if (std::shared_ptr<QSGTexture> held = it->lock()) return held;
  if (pictures_.size() > 1024) {
    for (auto it = pictures_.begin(); it != pictures_.end();) it = it->expired() ? pictures_.erase(it) : std::next(it);
  }
  const QSize pixels(int(std::ceil(rect.width() * pixelRatio)), int(std::ceil(rect.height() * pixelRatio)));
  if (pixels.isEmpty()) return {};
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(pixelRatio);
  image.fill(background);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-rect.topLeft());
    paint(p);
  }
  std::shared_ptr<QSGTexture> texture(window->createTextureFromImage(image));
  if (texture) pictures_.insert(full, texture);
  return texture;
}

std::shared_ptr<const TableCardText> TableCardLook::shape(const QString& text, const QFont& font, int tailFrom,
                                                         const QFont& tailFont)
{
  CardKey keyOf;
  keyOf.text(text).font(font).number(tailFrom);
  if (tailFrom >= 0) keyOf.font(tailFont);
  const QByteArray key = keyOf.take();
  if (const auto it = shapes_.constFind(key); it != shapes_.constEnd()) return *it;
  if (shapes_.size() > 2000) shapes_.clear();
  // Laid from the left whatever the text's direction: the card places
  // each line itself.
  QTextLayout layout(text, font);
  // Kept past the layout, or reading the glyphs shapes the line again.
  layout.setCacheEnabled(true);
  QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setWrapMode(QTextOption::NoWrap);
  // The line reads in its own text's direction, as a Text item's does.
  option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  layout.setTextOption(option);
  if (tailFrom >= 0) {
    QTextLayout::FormatRange range;
    range.start = tailFrom;
    range.length = int(text.size()) - tailFrom;
    range.format.setFont(tailFont);
    layout.setFormats({range});
  }
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) line.setLineWidth(1e6);
  layout.endLayout();
  auto shaped = std::make_shared<TableCardText>();
  if (line.isValid()) {
    shaped->width = line.naturalTextWidth();
    shaped->height = line.height();
    const int cut = tailFrom >= 0 ? tailFrom : int(text.size());
    shaped->head = layout.glyphRuns(0, cut);
    if (cut < text.size()) shaped->tail = layout.glyphRuns(cut, int(text.size()) - cut);
  }
  shapes_.insert(key, shaped);
  return shaped;
}

void TableCardPart::setText(const QString& text)
{
  if (text_ == text) return;
  text_ = text;
  emit textChanged();
}

TableCard::TableCard(QQuickItem* parent) : QQuickItem(parent)
{
  setFlag(ItemHasContents);
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptHoverEvents(true);
}

TableCard::~TableCard()
{
  if (look_) look_->dropTip(this);
}

void TableCard::setCard(const FloorCard& card)
{
  if (row_ == card) return;
  const bool moved = row_.tableId != card.tableId;
  row_ = card;
  if (moved) setObjectName(QStringLiteral("table-card-") + row_.tableId);
  changedRow();
}

void TableCard::readRow()
{
  if (rowSource_) setCard(rowSource_->metaObject()->property(rowRole_).read(rowSource_).value<FloorCard>());
}

void TableCard::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickItem::itemChange(change, value);
  if (change != ItemParentHasChanged || look_) return;
  // A card is made inside its view's content: the look is attached to the
  // view a level or two up.
  for (QQuickItem* up = parentItem(); up; up = up->parentItem()) {
    if (auto* found = qobject_cast<TableCardLook*>(qmlAttachedPropertiesObject<TableCard>(up, false))) {
      setLook(found);
      return;
    }
  }
}

void TableCard::componentComplete()
{
  QQuickItem::componentComplete();
  // Made by a view, the card reads its row from the view's model item and
  // follows it: a required property costs more for each card made than
  // the card's own drawing.
  if (QQmlContext* context = qmlContext(this)) {
    QObject* item = qvariant_cast<QObject*>(context->contextProperty(QStringLiteral("model")));
    const int at = item ? item->metaObject()->indexOfProperty("card") : -1;
    if (at >= 0) {
      const QMetaProperty role = item->metaObject()->property(at);
      rowSource_ = item;
      rowRole_ = at;
      if (role.hasNotifySignal())
        connect(item, role.notifySignal(), this, metaObject()->method(metaObject()->indexOfSlot("readRow()")));
      readRow();
    }
  }
}

void TableCard::changedRow()
{
  // What the pointer rests on may have moved or gone with the row.
  if (look_) look_->dropTip(this);
  laid_ = false;
  polish();
  update();
  emit rowChanged();
}

void TableCard::setLook(TableCardLook* look)
{
  if (look_ == look) return;
  if (look_) {
    look_->dropTip(this);
    disconnect(look_, nullptr, this, nullptr);
  }
  look_ = look;
  if (look_) connect(look_, &TableCardLook::changed, this, [this] { lookMoved(); });
  lookMoved();
  emit lookChanged();
}

void TableCard::lookMoved()
{
  if (look_ && look_->cardSize.isValid()) setSize(look_->cardSize);
  changedRow();
}

QColor TableCard::statusColor() const
{
  if (row_.status == u"available") return look_ ? look_->success : QColor(0x04, 0x78, 0x57);
  if (row_.status == u"reserved") return (look_ && look_->dark) ? QColor(0x93, 0xC5, 0xFD) : QColor(0x1D, 0x4E, 0xD8);
  return look_ ? look_->ink : QColor(Qt::black);
}

void TableCard::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) {
    laid_ = false;
    polish();
  }
}

void TableCard::updatePolish()
{
  if (!laid_) lay();
}

void TableCard::lay()
{
  laid_ = true;
  const double w = width();
  const double h = height();
  const bool mirrored = rtl();
  const bool small = compact();
  const QColor ink = look_ ? look_->ink : QColor(Qt::black);
  const QColor muted = look_ ? look_->inkMuted : QColor(Qt::darkGray);
  const QColor success = look_ ? look_->success : QColor(0x04, 0x78, 0x57);
  const QColor warning = look_ ? look_->warning : QColor(0xC2, 0x41, 0x0C);
  // Start and end sides swap places in a right-to-left UI.
  const double left = mirrored ? kEndInset : kStartInset;
  const double right = w - (mirrored ? kStartInset : kEndInset);
  const double inner = std::max(0.0, right - left);
  // A box of `width` at `offset` from the start side of the row [from, to].
  const auto fromStart = [&](double offset, double width, double from, double to) {
    return mirrored ? to - offset - width : from + offset;
  };
  const auto pill = [&](Pill& p, const QString& word, const QColor& tone, double alpha, double pad) {
    p.shown = true;
    p.tone = tone;
    p.alpha = alpha;
    p.word.text = word;
    p.word.font = font(12, QFont::Bold);
    p.word.color = tone;
    const QSizeF line = shapeRun(p.word);
    p.box = QRectF(0, 0, line.width() + pad, kPillHeight);
    p.word.box = QRectF(0, 0, line.width(), line.height());
  };
  const auto centreWord = [](Pill& p) {
    p.word.box.moveCenter(p.box.center());
  };

  // The header: the name, then the kitchen chip.
  chefPill_ = {};
  if (!row_.chef.isEmpty())
    pill(chefPill_, row_.chefWord, row_.chef == u"held" ? warning : success, 0.14, 16);
  // The header ends where the more button begins, as a row of the three.
  const double headLeft = mirrored && !small ? std::max(left, kMoreSize) : left;
  const double headRight = !mirrored && !small ? std::min(right, w - kMoreSize) : right;
  const double headInner = std::max(0.0, headRight - headLeft);
  const double nameWidth = std::max(0.0, headInner - (chefPill_.shown ? chefPill_.box.width() + kGap : 0));
  const int nameSize = small ? 18 : 22;
  nameRun_ = {};
  nameRun_.text = row_.name;
  nameRun_.color = ink;
  nameRun_.font = font(nameSize, QFont::Black);
  QSizeF fitted = shapeRun(nameRun_);
  const double nameHeight = fitted.height();
  if (fitted.width() > nameWidth && fitted.width() > 0) {
    // Shrunk to fit rather than cut, at whole pixel sizes down to 10.
    int size = std::max(10, int(std::floor(nameSize * nameWidth / fitted.width())));
    nameRun_.font = font(size, QFont::Black);
    fitted = shapeRun(nameRun_);
    while (size > 10 && fitted.width() > nameWidth) {
      nameRun_.font = font(--size, QFont::Black);
      fitted = shapeRun(nameRun_);
    }
  }
  const double nameX = fromStart(0, nameWidth, headLeft, headRight);
  // The name keeps to the start side of its box.
  nameRun_.box = QRectF(mirrored ? nameX + nameWidth - fitted.width() : nameX, kTopInset, fitted.width(), fitted.height());
  if (chefPill_.shown) {
    chefPill_.box.moveTopLeft(
        QPointF(fromStart(nameWidth + kGap, chefPill_.box.width(), headLeft, headRight), kTopInset));
    centreWord(chefPill_);
  }
  const double headerHeight = std::max(nameHeight, chefPill_.shown ? kPillHeight : 0.0);

  subtitleRun_ = {};
  if (!row_.subtitle.isEmpty()) {
    subtitleRun_.font = font(13, QFont::Normal);
    subtitleRun_.color = muted;
    subtitleRun_.elide = true;
    subtitleRun_.text = row_.subtitle;
    QSizeF line = shapeRun(subtitleRun_);
    if (line.width() > inner) {
      subtitleRun_.text = QFontMetricsF(subtitleRun_.font).elidedText(row_.subtitle, Qt::ElideRight, inner);
      line = shapeRun(subtitleRun_);
    }
    subtitleRun_.box = QRectF(mirrored ? right - line.width() : left, kTopInset + headerHeight + kGap, line.width(),
                              line.height());
  }

  // The bottom line.
  const double bottomTop = h - kBottomInset - kBottomLine;
  const double middle = bottomTop + kBottomLine / 2;
  dot_ = {};
  stateRun_ = {};
  minutesPill_ = {};
  paidPill_ = {};
  totalRun_ = {};
  const bool busy = row_.status == u"occupied";
  if (!busy) {
    const QColor tone = statusColor();
    stateRun_.text = row_.statusWord;
    stateRun_.font = font(15, QFont::Bold);
    stateRun_.color = tone;
    const QSizeF line = shapeRun(stateRun_);
    const double rowHeight = std::max(10.0, line.height());
    const double rowTop = middle - rowHeight / 2;
    dot_ = QRectF(fromStart(0, 10, left, right), rowTop + (rowHeight - 10) / 2, 10, 10);
    stateRun_.box = QRectF(fromStart(10 + kGap, line.width(), left, right), rowTop, line.width(), line.height());
  } else {
    double offset = 0;
    if (!row_.minutes.isEmpty()) {
      pill(minutesPill_, row_.minutes, row_.minutesWarn ? warning : muted, 0.12, 14);
      minutesPill_.box.moveTopLeft(
          QPointF(fromStart(offset, minutesPill_.box.width(), left, right), middle - kPillHeight / 2));
      centreWord(minutesPill_);
      offset += minutesPill_.box.width() + kGap;
    }
    if (!row_.paid.isEmpty()) {
      const bool narrow = inner < 280;
      pill(paidPill_, narrow ? QStringLiteral("✓") : row_.paidWord, row_.paid == u"paid" ? success : warning, 0.14, 14);
      if (narrow) paidPill_.box.setWidth(24);
      paidPill_.box.moveTopLeft(QPointF(fromStart(offset, paidPill_.box.width(), left, right), middle - kPillHeight / 2));
      centreWord(paidPill_);
    }
    if (row_.hasTotal) {
      // The amount large and heavy, then its currency at four fifths of
      // its size in the muted colour, both shrunk together to fit.
      const int base = small ? 16 : 20;
      totalRun_.text = row_.total + QStringLiteral(" ") + row_.currency;
      totalRun_.tailFrom = int(row_.total.size()) + 1;
      totalRun_.color = ink;
      totalRun_.tailColor = muted;
      const auto lineAt = [&](int size) {
        totalRun_.font = font(size, QFont::Black);
        totalRun_.tailFont = font(int(size * 0.8), QFont::Black);
        return shapeRun(totalRun_);
      };
      const double room = inner * 0.6;
      int size = base;
      QSizeF line = lineAt(size);
      if (line.width() > room && line.width() > 0) {
        size = std::max(9, int(std::floor(base * room / line.width())));
        line = lineAt(size);
        while (size > 9 && line.width() > room) line = lineAt(--size);
      }
      totalRun_.box = QRectF(mirrored ? left : right - line.width(), middle - line.height() / 2, line.width(), line.height());
    }
  }

  moreBox_ = small ? QRectF() : QRectF(mirrored ? 0 : w - kMoreSize, 4, kMoreSize, kMoreSize);
  moreGlyph_ = {};
  if (!small) {
    moreGlyph_.text = QStringLiteral("⋮");
    moreGlyph_.font = font(20, QFont::Bold, false);
    moreGlyph_.color = muted;
    const QSizeF line = shapeRun(moreGlyph_);
    moreGlyph_.box = QRectF(0, 0, line.width(), line.height());
    moreGlyph_.box.moveCenter(moreBox_.center());
  }

  placePart(statePart_, QStringLiteral("table-card-state-"), !busy, stateRun_.box, row_.statusWord);
  placePart(totalPart_, QStringLiteral("table-card-total-"), busy && row_.hasTotal, totalRun_.box, row_.total);
  placePart(morePart_, QStringLiteral("table-more-"), !small, moreBox_, QString());

  // Spoken parts, while a screen reader is on: the card and its more
  // button answer a press, and each chip is read with its word and the
  // words behind it.
  const bool speaking = look_ && look_->speaking() && look_->spokenType();
  placePart(chefPart_, QStringLiteral("table-card-chef-"), speaking && chefPill_.shown, chefPill_.box, row_.chefWord);
  placePart(paidPart_, QStringLiteral("table-card-paid-"), speaking && paidPill_.shown, paidPill_.box, row_.paidWord);
  if (!speaking) return;
  speak(nullptr, QAccessible::Button, row_.semantics, QString(), SLOT(pressedAloud()));
  if (!small) speak(morePart_, QAccessible::Button, tableCardMoreWords(), QString(),
                    SLOT(pressedMoreAloud()));
  if (chefPill_.shown) speak(chefPart_, QAccessible::StaticText, row_.chefWord, row_.chefTip, nullptr);
  if (paidPill_.shown) speak(paidPart_, QAccessible::StaticText, row_.paidWord, row_.paidTip, nullptr);
}

void TableCard::speak(TableCardPart* part, QAccessible::Role role, const QString& name, const QString& description,
                      const char* pressSlot)
{
  QQuickItem* item = part ? static_cast<QQuickItem*>(part) : this;
  QObject* spoken =
      qmlAttachedPropertiesObject(item, qmlAttachedPropertiesFunction(item, look_->spokenType()), true);
  if (!spoken) return;
  spoken->setProperty("role", QVariant::fromValue(role));
  spoken->setProperty("name", name);
  spoken->setProperty("description", description);
  // A spoken button's press needs a listener, or the reader is told it
  // has no action.
  if (pressSlot) connect(spoken, SIGNAL(pressAction()), this, pressSlot, Qt::UniqueConnection);
}

void TableCard::pressedAloud()
{
  if (look_) emit look_->tapped(row_.tableId);
}

void TableCard::pressedMoreAloud()
{
  if (look_ && !compact()) emit look_->longPressed(row_.tableId);
}

void TableCard::placePart(QPointer<TableCardPart>& part, const QString& prefix, bool shown, const QRectF& box,
                          const QString& text)
{
  if (!shown) {
    if (part) part->setVisible(false);
    return;
  }
  if (!part) part = new TableCardPart(this);
  part->setObjectName(prefix + row_.tableId);
  part->setPosition(box.topLeft());
  part->setSize(box.size());
  part->setText(text);
  part->setVisible(true);
}

void TableCard::paintRun(QPainter& painter, const Run& run)
{
  if (run.text.isEmpty() || !run.shaped) return;
  painter.setPen(run.color);
  for (const QGlyphRun& glyphs : run.shaped->head) painter.drawGlyphRun(run.box.topLeft(), glyphs);
  painter.setPen(run.tailColor);
  for (const QGlyphRun& glyphs : run.shaped->tail) painter.drawGlyphRun(run.box.topLeft(), glyphs);
}

void TableCard::paintPill(QPainter& painter, const Pill& pill)
{
  QColor fill = pill.tone;
  fill.setAlphaF(float(pill.alpha));
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(pill.box, pill.box.height() / 2, pill.box.height() / 2);
  paintRun(painter, pill.word);
}

QFont TableCard::font(int pixelSize, QFont::Weight weight, bool cairo) const
{
  return look_ ? look_->font(pixelSize, weight, cairo) : cardFont(pixelSize, weight, cairo);
}

QSizeF TableCard::shapeRun(Run& run)
{
  if (!look_) {
    run.shaped.reset();
    return {};
  }
  run.shaped = look_->shape(run.text, run.font, run.tailFrom, run.tailFont);
  return {run.shaped->width, run.shaped->height};
}

void TableCard::paintMore(QPainter& p) const
{
  if (moreBox_.isNull()) return;
  if (morePressed_) {
    p.setPen(Qt::NoPen);
    p.setBrush(look_->border);
    p.drawEllipse(moreBox_);
  }
  paintRun(p, moreGlyph_);
}

bool TableCard::onPlainSurface(const QRectF& rect, const QRectF& own) const
{
  // Inside the outline, clear of its rounded corners...
  const QRectF inner(1, 1, width() - 2, height() - 2);
  if (!inner.contains(rect)) return false;
  const double r = kCorner - 1;
  for (const QPointF& c : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
    const double dx = std::max({inner.left() + r - c.x(), c.x() - (inner.right() - r), 0.0});
    const double dy = std::max({inner.top() + r - c.y(), c.y() - (inner.bottom() - r), 0.0});
    if (dx * dx + dy * dy > r * r) return false;
  }
  // ...and of every other part but the more button, which is painted again
  // over it.
  const QRectF others[] = {nameRun_.box,  chefPill_.shown ? chefPill_.box : QRectF(), subtitleRun_.box, dot_,
                           stateRun_.box, minutesPill_.shown ? minutesPill_.box : QRectF(),
                           paidPill_.shown ? paidPill_.box : QRectF(), totalRun_.box};
  for (const QRectF& other : others)
    if (!other.isEmpty() && other != own && rect.intersects(other)) return false;
  return true;
}

QSGNode* TableCard::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
  QQuickWindow* shownIn = window();
  // Laid out when polished, before the scene is taken over; a card not laid
  // out yet keeps what it showed.
  if (!look_ || !shownIn || !laid_ || width() <= 0 || height() <= 0) {
    if (!laid_) return old;
    delete old;
    return nullptr;
  }
  auto* node = static_cast<TableCardNode*>(old);
  if (!node) node = new TableCardNode;
  while (QSGNode* child = node->firstChild()) {
    node->removeChildNode(child);
    delete child;
  }
  std::vector<std::shared_ptr<QSGTexture>> held;
  const qreal ratio = shownIn->effectiveDevicePixelRatio();
  const auto show = [&](QByteArray key, const QRectF& rect, const QColor& background,
                        const std::function<void(QPainter&)>& paint) {
    if (rect.isEmpty()) return;
    std::shared_ptr<QSGTexture> texture = look_->picture(shownIn, std::move(key), rect, ratio, background, paint);
    if (!texture) return;
    QSGImageNode* image = shownIn->createImageNode();
    image->setTexture(texture.get());
    image->setOwnsTexture(false);
    image->setFiltering(QSGTexture::Nearest);
    image->setRect(QRectF(rect.topLeft(), QSizeF(texture->textureSize()) / ratio));
    node->appendChildNode(image);
    held.push_back(std::move(texture));
  };
  const QColor surface = look_->surface;
  const QColor border = look_->border;
  QByteArray moreKey;
  if (!moreBox_.isNull()) {
    moreKey += morePressed_ ? 'P' : 'm';
    moreKey += CardKey().run(moreGlyph_).take();
    moreKey += CardKey().colour(border).size(moreBox_.size()).offset(moreGlyph_.box.topLeft(), moreBox_.topLeft()).take();
  }

  // What most cards share is one picture of the whole card: the body (the
  // outline and the status bar along the start side), the seats and zone,
  // a free or reserved table's status, and the more button.
  const QColor bar = statusColor();
  const double w = width();
  const double h = height();
  const bool mirrored = rtl();
  const QPointF origin(0, 0);
  QByteArray base = CardKey().colour(surface).colour(border).colour(bar).number(mirrored ? 1 : 0).size(size()).take();
  base.prepend('c');
  if (!subtitleRun_.text.isEmpty() && subtitleRun_.shaped) {
    base += 's';
    base += CardKey().run(subtitleRun_).take();
    base += CardKey().offset(subtitleRun_.box.topLeft(), origin).take();
  }
  if (!stateRun_.text.isEmpty() && stateRun_.shaped) {
    base += 't';
    base += CardKey().run(stateRun_).take();
    base += CardKey().offset(stateRun_.box.topLeft(), origin).offset(dot_.topLeft(), origin).take();
  }
  if (!moreBox_.isNull()) base += moreKey + CardKey().offset(moreBox_.topLeft(), origin).take();
  show(base, QRectF(0, 0, w, h), Qt::transparent, [&](QPainter& p) {
    p.setPen(QPen(border, 1));
    p.setBrush(surface);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), kCorner, kCorner);
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(mirrored ? w - kBarWidth : 0, 0, kBarWidth, h), bar);
    paintRun(p, subtitleRun_);
    if (!dot_.isNull()) {
      p.setPen(Qt::NoPen);
      p.setBrush(stateRun_.color);
      p.drawEllipse(dot_);
    }
    paintRun(p, stateRun_);
    paintMore(p);
  });

  // The name and a busy table's chips and total differ from card to card:
  // each is a small picture over the shared one. On the card's plain
  // surface it is painted on that surface, as the text would be on the
  // card itself (text blended onto nothing comes out a shade apart).
  const auto showOwn = [&](char kind, const QRectF& area, const QRectF& own, QByteArray partKey,
                           const std::function<void(QPainter&)>& paint) {
    const QRectF rect = wholePixels(area);
    const bool onSurface = onPlainSurface(rect, own);
    const bool overMore = !moreBox_.isNull() && rect.intersects(moreBox_);
    QByteArray key(1, kind);
    key += partKey;
    key += CardKey().offset(own.topLeft(), rect.topLeft()).take();
    if (overMore) key += moreKey + CardKey().offset(moreBox_.topLeft(), rect.topLeft()).take();
    show(std::move(key), rect, onSurface ? surface : QColor(Qt::transparent), [&](QPainter& p) {
      paint(p);
      if (overMore) paintMore(p);
    });
  };
  const auto showRun = [&](char kind, const Run& run) {
    if (run.text.isEmpty() || !run.shaped) return;
    QByteArray partKey;
    partKey += CardKey().run(run).take();
    showOwn(kind, run.box.adjusted(-kInkMargin, -kInkMargin, kInkMargin, kInkMargin), run.box, std::move(partKey),
            [&run](QPainter& p) { paintRun(p, run); });
  };
  const auto showPill = [&](char kind, const Pill& pill) {
    if (!pill.shown) return;
    QByteArray partKey;
    partKey += CardKey().run(pill.word).take();
    partKey += CardKey().colour(pill.tone).number(pill.alpha).size(pill.box.size()).offset(pill.word.box.topLeft(), pill.box.topLeft()).take();
    showOwn(kind, pill.box, pill.box, std::move(partKey), [&pill](QPainter& p) { paintPill(p, pill); });
  };
  showRun('n', nameRun_);
  showPill('k', chefPill_);
  showPill('w', minutesPill_);
  showPill('p', paidPill_);
  showRun('$', totalRun_);
  node->held = std::move(held);
  return node;
}

void TableCard::setMorePressed(bool v)
{
  if (morePressed_ == v) return;
  morePressed_ = v;
  update();
  emit morePressedChanged();
}

void TableCard::hoverEnterEvent(QHoverEvent* event) { pointAt(event->position()); }

void TableCard::hoverMoveEvent(QHoverEvent* event) { pointAt(event->position()); }

void TableCard::hoverLeaveEvent(QHoverEvent*)
{
  if (look_) look_->dropTip(this);
}

void TableCard::pointAt(const QPointF& at)
{
  if (!look_) return;
  if (!laid_) lay();
  const auto over = [&](bool shown, const QRectF& box) { return shown && !box.isEmpty() && box.contains(at); };
  QString text;
  QRectF box;
  // The more button lies over the end of the header, as it is drawn and
  // as it takes a press.
  if (over(!moreBox_.isNull(), moreBox_)) {
    text = tableCardMoreWords();
    box = moreBox_;
  } else if (over(chefPill_.shown, chefPill_.box)) {
    text = row_.chefTip;
    box = chefPill_.box;
  } else if (over(paidPill_.shown, paidPill_.box)) {
    text = row_.paidTip;
    box = paidPill_.box;
  }
  if (text.isEmpty())
    look_->dropTip(this);
  else
    look_->setTip(this, text, box.translated(position()));
}

void TableCard::mousePressEvent(QMouseEvent* event)
{
  if (!laid_) lay();
  // A tip gives way to the press, as a tooltip does.
  if (look_) look_->dropTip(this);
  pressed_ = true;
  inside_ = true;
  held_ = false;
  pressOnMore_ = !moreBox_.isNull() && moreBox_.contains(event->position());
  setMorePressed(pressOnMore_);
  // The more button answers its tap alone, however long it is held.
  if (!pressOnMore_) hold_.start(QGuiApplication::styleHints()->mousePressAndHoldInterval(), this);
  event->accept();
}

void TableCard::mouseMoveEvent(QMouseEvent* event)
{
  if (!pressed_) return;
  const QRectF area = pressOnMore_ ? moreBox_ : boundingRect();
  inside_ = area.contains(event->position());
  event->accept();
}

void TableCard::mouseReleaseEvent(QMouseEvent* event)
{
  if (!pressed_) return;
  const bool wasHeld = held_;
  const bool onMore = pressOnMore_;
  hold_.stop();
  pressed_ = false;
  pressOnMore_ = false;
  setMorePressed(false);
  event->accept();
  const QRectF area = onMore ? moreBox_ : boundingRect();
  if (wasHeld || !area.contains(event->position())) return;
  const QString id = row_.tableId;
  if (!look_) return;
  if (onMore)
    emit look_->longPressed(id);
  else
    emit look_->tapped(id);
}

void TableCard::mouseUngrabEvent()
{
  // The grid took the press over to scroll.
  hold_.stop();
  pressed_ = false;
  pressOnMore_ = false;
  setMorePressed(false);
}

void TableCard::timerEvent(QTimerEvent* event)
{
  if (event->timerId() != hold_.timerId()) {
    QQuickItem::timerEvent(event);
    return;
  }
  hold_.stop();
  // As a held finger that has slid off the card is not a long press.
  if (!pressed_ || !inside_) return;
  held_ = true;
  if (look_) emit look_->longPressed(row_.tableId);
}

}  // namespace vel
