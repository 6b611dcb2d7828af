#include "features/tables/presentation/floor/table_card.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QStyleHints>
#include <QtGui/QTextLayout>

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

QFont cardFont(double pixelSize, QFont::Weight weight, bool cairo = true)
{
  QFont f;
  if (cairo) f.setFamily(QStringLiteral("Cairo"));
  f.setPixelSize(int(pixelSize));
  f.setWeight(weight);
  return f;
}

// One line laid out as a Text item lays it out: its natural width and its
// line's height and ascent.
}  // namespace

TableCardLook::TableCardLook(QObject* parent) : QObject(parent)
{
  connect(this, &TableCardLook::changed, this, [this] { bodies_.clear(); });
}

const QImage& TableCardLook::body(const QSizeF& size, const QColor& bar, qreal pixelRatio)
{
  const QString key = QStringLiteral("%1:%2:%3:%4").arg(size.width()).arg(size.height()).arg(bar.rgba()).arg(pixelRatio);
  auto it = bodies_.find(key);
  if (it != bodies_.end()) return *it;
  // Cards of another width (the window resized) are not drawn again.
  if (bodies_.size() > 16) bodies_.clear();
  QImage image(QSize(int(std::ceil(size.width() * pixelRatio)), int(std::ceil(size.height() * pixelRatio))),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(pixelRatio);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = size.width();
  const double h = size.height();
  p.setPen(QPen(border, 1));
  p.setBrush(surface);
  p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 13.5, 13.5);
  p.setPen(Qt::NoPen);
  p.setBrush(bar);
  p.fillRect(QRectF(rtl ? w - 5 : 0, 0, 5, h), bar);
  p.end();
  return *bodies_.insert(key, image);
}

std::shared_ptr<const TableCardText> TableCardLook::shape(const QString& text, const QFont& font, int tailFrom,
                                                         const QFont& tailFont)
{
  const QString key = text + QChar(0x1F) + font.key() + QChar(0x1F) + QString::number(tailFrom) +
                      (tailFrom >= 0 ? tailFont.key() : QString());
  if (const auto it = shapes_.constFind(key); it != shapes_.constEnd()) return *it;
  if (shapes_.size() > 2000) shapes_.clear();
  // Laid from the left whatever the text's direction: the card places
  // each line itself.
  QTextLayout layout(text, font);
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

TableCard::TableCard(QQuickItem* parent) : QQuickPaintedItem(parent)
{
  setAcceptedMouseButtons(Qt::LeftButton);
}

TableCard::~TableCard() = default;

void TableCard::setText(QString& field, const QString& v)
{
  if (field == v) return;
  field = v;
  changedRow();
}

void TableCard::changedRow()
{
  laid_ = false;
  polish();
  update();
  emit rowChanged();
}

void TableCard::setTableId(const QString& v)
{
  if (tableId_ == v) return;
  tableId_ = v;
  setObjectName(QStringLiteral("table-card-") + v);
  changedRow();
}

void TableCard::setMinutesWarn(bool v)
{
  if (minutesWarn_ == v) return;
  minutesWarn_ = v;
  changedRow();
}

void TableCard::setHasTotal(bool v)
{
  if (hasTotal_ == v) return;
  hasTotal_ = v;
  changedRow();
}

void TableCard::setLook(TableCardLook* look)
{
  if (look_ == look) return;
  if (look_) disconnect(look_, nullptr, this, nullptr);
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
  if (status_ == u"available") return look_ ? look_->success : QColor(0x04, 0x78, 0x57);
  if (status_ == u"reserved") return (look_ && look_->dark) ? QColor(0x93, 0xC5, 0xFD) : QColor(0x1D, 0x4E, 0xD8);
  return look_ ? look_->ink : QColor(Qt::black);
}

void TableCard::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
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
    p.word.font = cardFont(12, QFont::Bold);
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
  if (!chef_.isEmpty())
    pill(chefPill_, chefWord_, chef_ == u"held" ? warning : success, 0.14, 16);
  const double nameWidth = std::max(0.0, inner - (chefPill_.shown ? chefPill_.box.width() + kGap : 0));
  const int nameSize = small ? 18 : 22;
  nameRun_ = {};
  nameRun_.text = name_;
  nameRun_.color = ink;
  nameRun_.font = cardFont(nameSize, QFont::Black);
  QSizeF fitted = shapeRun(nameRun_);
  const double nameHeight = fitted.height();
  if (fitted.width() > nameWidth && fitted.width() > 0) {
    // Shrunk to fit rather than cut, at whole pixel sizes down to 10.
    int size = std::max(10, int(std::floor(nameSize * nameWidth / fitted.width())));
    nameRun_.font.setPixelSize(size);
    fitted = shapeRun(nameRun_);
    while (size > 10 && fitted.width() > nameWidth) {
      nameRun_.font.setPixelSize(--size);
      fitted = shapeRun(nameRun_);
    }
  }
  const double nameX = fromStart(0, nameWidth, left, right);
  // The name keeps to the start side of its box.
  nameRun_.box = QRectF(mirrored ? nameX + nameWidth - fitted.width() : nameX, kTopInset, fitted.width(), fitted.height());
  if (chefPill_.shown) {
    chefPill_.box.moveTopLeft(QPointF(fromStart(nameWidth + kGap, chefPill_.box.width(), left, right), kTopInset));
    centreWord(chefPill_);
  }
  const double headerHeight = std::max(nameHeight, chefPill_.shown ? kPillHeight : 0.0);

  subtitleRun_ = {};
  if (!subtitle_.isEmpty()) {
    subtitleRun_.font = cardFont(13, QFont::Normal);
    subtitleRun_.color = muted;
    subtitleRun_.elide = true;
    subtitleRun_.text = subtitle_;
    QSizeF line = shapeRun(subtitleRun_);
    if (line.width() > inner) {
      subtitleRun_.text = QFontMetricsF(subtitleRun_.font).elidedText(subtitle_, Qt::ElideRight, inner);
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
  const bool busy = status_ == u"occupied";
  if (!busy) {
    const QColor tone = statusColor();
    stateRun_.text = statusWord_;
    stateRun_.font = cardFont(15, QFont::Bold);
    stateRun_.color = tone;
    const QSizeF line = shapeRun(stateRun_);
    const double rowHeight = std::max(10.0, line.height());
    const double rowTop = middle - rowHeight / 2;
    dot_ = QRectF(fromStart(0, 10, left, right), rowTop + (rowHeight - 10) / 2, 10, 10);
    stateRun_.box = QRectF(fromStart(10 + kGap, line.width(), left, right), rowTop, line.width(), line.height());
  } else {
    double offset = 0;
    if (!minutes_.isEmpty()) {
      pill(minutesPill_, minutes_, minutesWarn_ ? warning : muted, 0.12, 14);
      minutesPill_.box.moveTopLeft(
          QPointF(fromStart(offset, minutesPill_.box.width(), left, right), middle - kPillHeight / 2));
      centreWord(minutesPill_);
      offset += minutesPill_.box.width() + kGap;
    }
    if (!paid_.isEmpty()) {
      const bool narrow = inner < 280;
      pill(paidPill_, narrow ? QStringLiteral("✓") : paidWord_, paid_ == u"paid" ? success : warning, 0.14, 14);
      if (narrow) paidPill_.box.setWidth(24);
      paidPill_.box.moveTopLeft(QPointF(fromStart(offset, paidPill_.box.width(), left, right), middle - kPillHeight / 2));
      centreWord(paidPill_);
    }
    if (hasTotal_) {
      // The amount large and heavy, then its currency at four fifths of
      // its size in the muted colour, both shrunk together to fit.
      const int base = small ? 16 : 20;
      totalRun_.text = total_ + QStringLiteral(" ") + currency_;
      totalRun_.tailFrom = int(total_.size()) + 1;
      totalRun_.color = ink;
      totalRun_.tailColor = muted;
      const auto lineAt = [&](int size) {
        totalRun_.font = cardFont(size, QFont::Black);
        totalRun_.tailFont = totalRun_.font;
        totalRun_.tailFont.setPixelSize(int(size * 0.8));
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
    moreGlyph_.font = cardFont(20, QFont::Bold, false);
    moreGlyph_.color = muted;
    const QSizeF line = shapeRun(moreGlyph_);
    moreGlyph_.box = QRectF(0, 0, line.width(), line.height());
    moreGlyph_.box.moveCenter(moreBox_.center());
  }

  placePart(statePart_, QStringLiteral("table-card-state-"), !busy, stateRun_.box, statusWord_);
  placePart(totalPart_, QStringLiteral("table-card-total-"), busy && hasTotal_, totalRun_.box, total_);
  placePart(morePart_, QStringLiteral("table-card-more-"), !small, moreBox_, QString());
}

void TableCard::placePart(QPointer<TableCardPart>& part, const QString& prefix, bool shown, const QRectF& box,
                          const QString& text)
{
  if (!shown) {
    if (part) part->setVisible(false);
    return;
  }
  if (!part) part = new TableCardPart(this);
  part->setObjectName(prefix + tableId_);
  part->setPosition(box.topLeft());
  part->setSize(box.size());
  part->setText(text);
  part->setVisible(true);
}

void TableCard::paintRun(QPainter* painter, const Run& run) const
{
  if (run.text.isEmpty() || !run.shaped) return;
  painter->setPen(run.color);
  for (const QGlyphRun& glyphs : run.shaped->head) painter->drawGlyphRun(run.box.topLeft(), glyphs);
  painter->setPen(run.tailColor);
  for (const QGlyphRun& glyphs : run.shaped->tail) painter->drawGlyphRun(run.box.topLeft(), glyphs);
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

void TableCard::paint(QPainter* painter)
{
  if (!laid_) lay();
  painter->setRenderHint(QPainter::Antialiasing);
  const QColor border = look_ ? look_->border : QColor(Qt::lightGray);
  if (look_) {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The body is copied as it stands onto the card's empty picture.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(QPointF(0, 0), look_->body(size(), statusColor(), ratio));
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  }

  const auto paintPill = [&](const Pill& p) {
    if (!p.shown) return;
    QColor fill = p.tone;
    fill.setAlphaF(float(p.alpha));
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(p.box, p.box.height() / 2, p.box.height() / 2);
    paintRun(painter, p.word);
  };
  paintRun(painter, nameRun_);
  paintPill(chefPill_);
  paintRun(painter, subtitleRun_);
  if (!dot_.isNull()) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(stateRun_.color);
    painter->drawEllipse(dot_);
  }
  paintRun(painter, stateRun_);
  paintPill(minutesPill_);
  paintPill(paidPill_);
  paintRun(painter, totalRun_);
  if (!moreBox_.isNull()) {
    if (morePressed_) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(border);
      painter->drawEllipse(moreBox_);
    }
    paintRun(painter, moreGlyph_);
  }
}

void TableCard::setMorePressed(bool v)
{
  if (morePressed_ == v) return;
  morePressed_ = v;
  update();
  emit morePressedChanged();
}

void TableCard::mousePressEvent(QMouseEvent* event)
{
  if (!laid_) lay();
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
  const QString id = tableId_;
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
    QQuickPaintedItem::timerEvent(event);
    return;
  }
  hold_.stop();
  // As a held finger that has slid off the card is not a long press.
  if (!pressed_ || !inside_) return;
  held_ = true;
  if (look_) emit look_->longPressed(tableId_);
}

}  // namespace vel
