/*
 * Declares the badge as a QML item: properties hold the raw inputs, resolve() turns them into one
 * Resolved value, and paint() draws from that value and the loaded photo. The choice and its
 * helpers are static, so they can be used without an item. The private fields at the end tie a
 * photo that arrives late to the request that is still wanted.
 */
#pragma once
// A person's round badge: photo, or initials on a colour pair derived from
// the name, or a person icon.
#include <QtGui/QImage>
#include <QtGui/QRgb>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include <optional>

#include "core/images/vel_network_image.h"

namespace vel {

struct AvatarColors {
  QRgb background;
  QRgb foreground;
};

class VelAvatar : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString photoUrl READ photoUrl WRITE setPhotoUrl NOTIFY inputsChanged)
  // Unset (undefined) derives it from the address.
  Q_PROPERTY(QVariant isDefault READ isDefaultInput WRITE setIsDefaultInput NOTIFY inputsChanged)
  Q_PROPERTY(QString initials READ initials WRITE setInitials NOTIFY inputsChanged)
  Q_PROPERTY(QString background READ background WRITE setBackground NOTIFY inputsChanged)
  Q_PROPERTY(QString foreground READ foreground WRITE setForeground NOTIFY inputsChanged)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputsChanged)
  Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY inputsChanged)
  Q_PROPERTY(QString content READ contentName NOTIFY contentChanged)

 public:
  // contentName() gives these to QML as "photo", "initials" and "person".
  enum class Content { photo, initials, personIcon };
  static constexpr QRgb kPersonInk = 0xFF0B2265;
  static constexpr QRgb kPersonFill = 0xFFE7EBF7;
  // The outside image service's stock "no photo" address (configuration).
  static inline QString placeholderAvatarUrl = QStringLiteral("https://www.gravatar.com/avatar/?d=mp");

  explicit VelAvatar(QQuickItem* parent = nullptr);

  // Nothing when there is no name or its first character is not a letter.
  static std::optional<QString> initialsFor(const std::optional<QString>& name);
  static int colorIndexFor(const std::optional<QString>& name);
  // Any index is accepted; it wraps around the six pairs.
  static AvatarColors palette(int index);
  // "#RRGGBB" (opaque) or "#AARRGGBB"; nothing for anything else.
  static std::optional<QRgb> parseHexColor(const std::optional<QString>& text);
  static bool isDefaultPhoto(const QString& url);
  static bool isArabicLetter(char32_t c);
  static double initialsFontSize(const QString& initials, double size);

  // What to draw. The url (trimmed) and the initials are filled in whichever content was chosen,
  // so the initials can stand in for a photo that is not there yet.
  struct Resolved {
    Content content;
    QString url;
    std::optional<QString> initials;
    AvatarColors colors;
  };
  static Resolved resolve(const std::optional<QString>& photoUrl, std::optional<bool> isDefault,
                          const std::optional<QString>& initials, const std::optional<QString>& background,
                          const std::optional<QString>& foreground, const std::optional<QString>& name);

  QString photoUrl() const { return photoUrl_; }
  void setPhotoUrl(const QString& v);
  QVariant isDefaultInput() const { return isDefault_ ? QVariant(*isDefault_) : QVariant(); }
  void setIsDefaultInput(const QVariant& v);
  QString initials() const { return initials_; }
  void setInitials(const QString& v);
  QString background() const { return background_; }
  void setBackground(const QString& v);
  QString foreground() const { return foreground_; }
  void setForeground(const QString& v);
  QString name() const { return name_; }
  void setName(const QString& v);
  qreal size() const { return size_; }
  void setSize(qreal v);
  QString contentName() const;
  // Stays true while a new photo loads over an old one; a failed load makes it false.
  bool photoShown() const { return !photo_.isNull(); }

  void paint(QPainter* painter) override;
  static void paintInitials(QPainter& p, const QRectF& box, const QString& initials, const AvatarColors& colors);
  static void paintPersonIcon(QPainter& p, const QRectF& box);

 signals:
  void inputsChanged();
  void contentChanged();

 private:
  void refresh();
  QCoro::Task<void> loadPhoto(VelImageSource source, quint64 id);
  // A null string means "not given" while an empty one is passed on as a value. resolve() copes
  // with both: blank initials are worked out from the name.
  std::optional<QString> opt(const QString& s) const { return s.isNull() ? std::nullopt : std::optional<QString>(s); }

  QString photoUrl_, initials_, background_, foreground_, name_;
  std::optional<bool> isDefault_;
  qreal size_ = 32;
  // Replaced as a whole by refresh(), which the constructor already calls.
  Resolved resolved_{Content::personIcon, {}, {}, {}};
  QImage photo_;
  bool photoFailed_ = false;
  // Identity of the photo last asked for, empty when none is wanted. It is set at the request and
  // not on arrival, so a failed photo is not fetched again while its identity stays the same.
  QString photoKey_;
  // Goes up with each load and whenever the badge turns from photos; an answer that carries a
  // lower number is dropped.
  quint64 loadId_ = 0;
};

}  // namespace vel
