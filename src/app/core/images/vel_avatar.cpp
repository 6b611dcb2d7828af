/*
 * Turns a person's details into a round badge and paints it. A setter that sees a new value calls
 * refresh(), which lets resolve() choose photo, initials or icon and starts a load when the
 * photo's identity has changed. loadPhoto() delivers the picture later and drops it if loadId_ has
 * moved on meanwhile. Until a picture is there, paint() falls back on the initials or the icon, so
 * resolve() fills in both whatever it chose.
 */
#include "core/images/vel_avatar.h"

#include <QCoroTask>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtQuick/QQuickWindow>

#include <cmath>

#include "core/images/material_glyphs.h"

namespace vel {

namespace {
// Background first, then ink, both as 0xAARRGGBB. The 6 is repeated in colorIndexFor() and
// palette(), so a change in the number of pairs has to reach those too.
constexpr AvatarColors kPalette[6] = {
    {0xFFE7EBF7, 0xFF0B2265}, {0xFFFFEDD5, 0xFFC2410C}, {0xFFF4EDE3, 0xFF0B2265},
    {0xFF1B3480, 0xFFFFFFFF}, {0xFF0B2265, 0xFFFDBA74}, {0xFFFED7AA, 0xFF0B2265},
};

bool isLetter(char32_t c) {
  return QChar::isLetter(c);
}
}  // namespace

VelAvatar::VelAvatar(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  refresh();
}

// Tests code point ranges and not letterness: an Arabic-Indic digit such as U+0663 passes as well.
bool VelAvatar::isArabicLetter(char32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
         (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Takes the first letter of the first word and of the last one: "ab cd ef" gives "AE", "ab" gives
// "A". A name that begins in Arabic gives that one letter. One that begins with a digit or sign
// gives nothing, and resolve() then goes on without initials.
std::optional<QString> VelAvatar::initialsFor(const std::optional<QString>& name) {
  if (!name) return std::nullopt;
  const QStringList parts = name->trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  if (parts.isEmpty()) return std::nullopt;
  // Read as UCS-4 so that a letter outside the basic plane, which takes two QChars, is not cut in
  // half.
  const QList<uint> first = parts.first().toUcs4();
  if (first.isEmpty()) return std::nullopt;
  const char32_t f = first.first();
  const QString fs = QString::fromUcs4(&f, 1);
  if (isArabicLetter(f)) return fs;
  if (!isLetter(f)) return std::nullopt;
  if (parts.size() >= 2) {
    const QList<uint> last = parts.last().toUcs4();
    if (!last.isEmpty()) {
      const char32_t l = last.first();
      // A last word that begins with a digit, a sign or an Arabic letter is left out: "ab 7" gives
      // "A".
      if (isLetter(l) && !isArabicLetter(l)) return (fs + QString::fromUcs4(&l, 1)).toUpper();
    }
  }
  return fs.toUpper();
}

// Adds up the code points, so a name keeps its colours from run to run: "Al" is 65 + 108 = 173,
// and 173 % 6 = 5. A missing or blank name takes pair 0.
int VelAvatar::colorIndexFor(const std::optional<QString>& name) {
  if (!name) return 0;
  qint64 sum = 0;
  for (uint c : name->trimmed().toUcs4()) sum += c;
  return int(sum % 6);
}

// In C++ -1 % 6 is -1; adding 6 and reducing again gives 5, so a negative index stays inside the
// array.
AvatarColors VelAvatar::palette(int index) { return kPalette[((index % 6) + 6) % 6]; }

std::optional<QRgb> VelAvatar::parseHexColor(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  QString t = text->trimmed();
  const int hash = t.indexOf(QLatin1Char('#'));
  // The '#' is optional: "1B3480" and "#1B3480" both end as 0xFF1B3480.
  if (hash >= 0) t.remove(hash, 1);
  if (t.size() == 6) t.prepend(QStringLiteral("FF"));
  if (t.size() != 8) return std::nullopt;
  static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{8}$"));
  if (!hex.match(t).hasMatch()) return std::nullopt;
  bool ok = false;
  const uint v = t.toUInt(&ok, 16);
  if (!ok) return std::nullopt;
  return QRgb(v);
}

// An address that parses is judged by its path alone, so host and query make no difference to the
// stock picture. One that does not parse is compared as plain text. An empty address counts as
// default.
bool VelAvatar::isDefaultPhoto(const QString& raw) {
  const QString url = raw.trimmed();
  if (url.isEmpty() || url == placeholderAvatarUrl) return true;
  const QUrl parsed(url, QUrl::StrictMode);
  QString path = parsed.isValid() ? parsed.path() : url;
  while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
  return path == u"brand/avatar/vel-default-avatar.png";
}

// At size 32 two letters get 11.52 and one gets 13.44, which paintInitials() rounds to 12 and 13
// pixels.
double VelAvatar::initialsFontSize(const QString& initials, double size) {
  return initials.toUcs4().size() >= 2 ? size * 0.36 : size * 0.42;
}

// A photo that is not the default wins, then initials, then a default photo when there are no
// initials; the icon is what remains. A default photo with the name "ab cd" therefore shows "AC".
VelAvatar::Resolved VelAvatar::resolve(const std::optional<QString>& photoUrl, std::optional<bool> isDefault,
                                       const std::optional<QString>& initials,
                                       const std::optional<QString>& background,
                                       const std::optional<QString>& foreground, const std::optional<QString>& name) {
  Resolved r{Content::personIcon, {}, {}, palette(colorIndexFor(name))};
  // Each colour is replaced on its own: a text that does not parse leaves the name's colour in
  // place.
  if (auto bg = parseHexColor(background)) r.colors.background = *bg;
  if (auto fg = parseHexColor(foreground)) r.colors.foreground = *fg;
  if (initials && !initials->trimmed().isEmpty()) {
    r.initials = initials->trimmed();
  } else {
    r.initials = initialsFor(name);
  }
  r.url = photoUrl ? photoUrl->trimmed() : QString();
  const bool usable = r.url.startsWith(QStringLiteral("http://")) || r.url.startsWith(QStringLiteral("https://"));
  // A given flag overrules the address in both directions.
  const bool isDef = isDefault ? *isDefault : isDefaultPhoto(r.url);
  if (usable && !isDef) {
    r.content = Content::photo;
  } else if (r.initials) {
    r.content = Content::initials;
  } else if (usable) {
    r.content = Content::photo;
  }
  return r;
}

// The return leaves the setter itself, so setSize() with an unchanged value skips
// setImplicitSize() too. inputsChanged goes out before refresh(): a listener that reads the
// content there still gets the old one.
#define VEL_AVATAR_SET(member)   \
  if (member == v) return;       \
  member = v;                    \
  emit inputsChanged();          \
  refresh();

void VelAvatar::setPhotoUrl(const QString& v) { VEL_AVATAR_SET(photoUrl_) }
void VelAvatar::setInitials(const QString& v) { VEL_AVATAR_SET(initials_) }
void VelAvatar::setBackground(const QString& v) { VEL_AVATAR_SET(background_) }
void VelAvatar::setForeground(const QString& v) { VEL_AVATAR_SET(foreground_) }
void VelAvatar::setName(const QString& v) { VEL_AVATAR_SET(name_) }
void VelAvatar::setSize(qreal v) {
  VEL_AVATAR_SET(size_)
  setImplicitSize(size_, size_);
}
#undef VEL_AVATAR_SET

void VelAvatar::setIsDefaultInput(const QVariant& v) {
  std::optional<bool> next = v.isValid() && !v.isNull() ? std::optional<bool>(v.toBool()) : std::nullopt;
  if (next == isDefault_) return;
  isDefault_ = next;
  emit inputsChanged();
  refresh();
}

QString VelAvatar::contentName() const {
  switch (resolved_.content) {
    case Content::photo: return QStringLiteral("photo");
    case Content::initials: return QStringLiteral("initials");
    default: return QStringLiteral("person");
  }
}

void VelAvatar::refresh() {
  const auto before = resolved_.content;
  resolved_ = resolve(opt(photoUrl_), isDefault_, opt(initials_), opt(background_), opt(foreground_), opt(name_));

  if (resolved_.content == Content::photo) {
    const QQuickWindow* w = window();
    // Without a window the ratio is taken as 2: size 32 asks for 64 pixels.
    const double ratio = w ? w->effectiveDevicePixelRatio() : 2.0;
    const int px = int(std::lround(size_ * ratio));
    VelImageSource source = VelNetworkImage::pixels(resolved_.url, px >= 1 ? std::optional<int>(px) : std::nullopt,
                                                    px >= 1 ? std::optional<int>(px) : std::nullopt, true);
    // The identity holds address and box, so a new name or colour does not load the photo again,
    // while a new size does.
    if (source.identity() != photoKey_) {
      // The previous picture stays until the new one arrives.
      photoKey_ = source.identity();
      photoFailed_ = false;
      loadPhoto(source, ++loadId_);
    }
  } else {
    // Raising the id makes a load still under way drop its answer, and the emptied key lets the
    // same photo be asked for again later.
    ++loadId_;
    photoKey_.clear();
    photo_ = QImage();
  }
  if (before != resolved_.content) emit contentChanged();
  update();
}

// The item may be destroyed during the wait, so members are reached through the guarded pointer
// after it, and an id that is no longer the latest ends the coroutine.
QCoro::Task<void> VelAvatar::loadPhoto(VelImageSource source, quint64 id) {
  QPointer<VelAvatar> self(this);
  QImage image = co_await VelNetworkImage::load(std::move(source));
  if (!self || id != self->loadId_) co_return;
  self->photo_ = image;
  self->photoFailed_ = image.isNull();
  self->update();
}

void VelAvatar::paintInitials(QPainter& p, const QRectF& box, const QString& initials, const AvatarColors& colors) {
  p.fillRect(box, QColor::fromRgba(colors.background));
  QFont font;
  font.setFamilies({QStringLiteral("Inter"), QStringLiteral("Noto Sans Arabic")});
  font.setWeight(QFont::Bold);
  font.setPixelSize(std::max(1, int(std::lround(initialsFontSize(initials, box.width())))));
  p.setFont(font);
  p.setPen(QColor::fromRgba(colors.foreground));
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, initials);
}

void VelAvatar::paintPersonIcon(QPainter& p, const QRectF& box) {
  p.fillRect(box, QColor::fromRgba(kPersonFill));
  MaterialGlyphs::paint(p, QStringLiteral("person"), kPersonInk, box, box.width() * 0.6);
}

void VelAvatar::paint(QPainter* p) {
  const QRectF box(0, 0, size_, size_);
  p->setRenderHint(QPainter::Antialiasing, true);
  p->setRenderHint(QPainter::SmoothPixmapTransform, true);
  QPainterPath circle;
  circle.addEllipse(box);
  // The clip comes before any drawing, as the photo and both fills are rectangles.
  p->setClipPath(circle);
  if (resolved_.content == Content::photo && !photo_.isNull() && !photoFailed_) {
    // The larger factor fills the circle: a 200x100 photo at size 32 has 0.16 and 0.32, is drawn
    // 64x32, and loses 16 on either side.
    const double s = std::max(box.width() / photo_.width(), box.height() / photo_.height());
    const QSizeF sz(photo_.width() * s, photo_.height() * s);
    p->drawImage(QRectF(box.center().x() - sz.width() / 2, box.center().y() - sz.height() / 2, sz.width(), sz.height()),
                 photo_);
    return;
  }
  // Also reached when a photo was chosen but is still loading or has failed.
  if (resolved_.content != Content::personIcon && resolved_.initials) {
    paintInitials(*p, box, *resolved_.initials, resolved_.colors);
  } else {
    paintPersonIcon(*p, box);
  }
}

}  // namespace vel
