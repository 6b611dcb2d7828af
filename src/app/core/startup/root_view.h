#pragma once
// The root of the UI as QML sees it (singleton AppRoot, the composition
// root's): whether the start-up has mounted the app, failed at a step (the
// fatal-error page), or is still under way. Screen scaling and the text
// scale are ScreenUtil's.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQuick/QQuickWindow>

#include <functional>

namespace vel {

class StartupSequence;

class AppRoot : public QObject {
  Q_OBJECT
  Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
  Q_PROPERTY(QString failedStep READ failedStep NOTIFY phaseChanged)
  Q_PROPERTY(QString failureReason READ failureReason NOTIFY phaseChanged)
  // Whether the platform asks for animations to be left out.
  Q_PROPERTY(bool animationsDisabled READ animationsDisabled WRITE setAnimationsDisabled NOTIFY animationsDisabledChanged)

 public:
  enum class Phase { Booting, Mounted, Failed };
  Q_ENUM(Phase)

  AppRoot();

  Phase phase() const { return phase_; }
  QString failedStep() const;
  QString failureReason() const;

  // The start-up sequence whose failure this root shows (not owned).
  void watch(StartupSequence* sequence);
  // The last start-up step: the app's pages are shown from now on.
  void mount();
  Q_INVOKABLE void retryStartup();

  // Called once when the mounted root view comes into being: precaches the
  // store logo, loads the theme and the branding, starts the keep-alive and
  // makes the state holders that exist from the start.
  Q_INVOKABLE void rootViewCreated();
  // What the root view's creation starts; the composition root sets it.
  void setOnRootViewCreated(std::function<void()> start) { onCreated_ = std::move(start); }
  bool hasOnRootViewCreated() const { return bool(onCreated_); }
  // Before every page is wrapped: the amount formatter's Arabic flag follows
  // the UI language.
  Q_INVOKABLE void refreshArabicFlag();

  // The window the app is drawn in (the engine's view unless a test set one).
  void setWindow(QQuickWindow* window);
  QQuickWindow* window() const;

  bool animationsDisabled() const { return animationsDisabled_; }
  void setAnimationsDisabled(bool disabled);

 signals:
  void phaseChanged();
  void animationsDisabledChanged();

 private:
  void setPhase(Phase p);

  Phase phase_ = Phase::Booting;
  QPointer<StartupSequence> sequence_;
  bool rootViewCreated_ = false;
  std::function<void()> onCreated_;
  bool animationsDisabled_ = false;
};

}  // namespace vel
