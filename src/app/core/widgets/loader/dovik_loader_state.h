#pragma once
// The logic of DovikLoader.qml, the brand loader on the splash screen: after
// 3 s it says the app is still getting ready; after 8 s it asks whether the
// device has a connection and, when it has none, says the app goes on with
// the last saved data and offers "Try again".
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vel {

class ClockTimer;

class DovikLoaderState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool slow READ slow NOTIFY changed)
  Q_PROPERTY(bool offline READ offline NOTIFY changed)
  Q_PROPERTY(QString message READ message NOTIFY changed)
  Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)
  Q_PROPERTY(QString retryLabel READ retryLabel NOTIFY changed)
  Q_PROPERTY(bool arabic READ arabic NOTIFY changed)
  Q_PROPERTY(bool animationAvailable READ animationAvailable CONSTANT)
  Q_PROPERTY(QString animationSource READ animationSource CONSTANT)
  Q_PROPERTY(int durationMs READ durationMs CONSTANT)

 public:
  static constexpr qint64 kSlowAfterMs = 3000;
  static constexpr qint64 kOfflineCheckAfterMs = 8000;
  static constexpr int kSize = 56;

  // Whether the device has a connection now: nothing when it cannot tell.
  using ConnectivityProbe = std::function<std::optional<bool>()>;

  // Asks the platform's network information (QML).
  explicit DovikLoaderState(QObject* parent = nullptr);
  // Asks `probe` (none: the platform) when the 8 s are up.
  explicit DovikLoaderState(ConnectivityProbe probe, QObject* parent = nullptr);
  ~DovikLoaderState() override;

  // DovikLoader.isArabic: true unless the UI language (legacy codes mapped)
  // is one of "en", "de", "es", "fr", "zh"; true when it cannot be read.
  static bool isArabic();
  static bool isArabicLanguage(const QString& language);

  // The brand animation (Lottie JSON), parsed once per process.
  static const QString& animationJson();
  static bool animationAvailable();
  static QString animationSource();  // a data: address of the JSON
  static int durationMs();           // the animation's length, 1500 without it

  bool slow() const { return slow_; }
  bool offline() const { return offline_; }
  QString message() const;
  QString accessibleLabel() const;
  QString retryLabel() const;
  bool arabic() const { return isArabic(); }

  // "Try again": hides the offline message, checks again 8 s later and asks
  // the owner to retry.
  Q_INVOKABLE void retry();

 signals:
  void changed();
  void retryRequested();

 private:
  void checkConnectivity();

  ConnectivityProbe probe_;
  std::unique_ptr<ClockTimer> slowTimer_;
  std::unique_ptr<ClockTimer> offlineTimer_;
  bool slow_ = false;
  bool offline_ = false;
};

}  // namespace vel
