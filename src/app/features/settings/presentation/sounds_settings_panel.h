#pragma once
// The sounds panel of the settings page: the till's sound switches and
// volume, each read from the sound service at every change and changed
// there at once; switching the new-order sound off asks a manager first
// (the dialog open, the switch does nothing more).
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include "features/settings/presentation/settings_page_ports.h"

namespace vel {

class SoundsSettingsPanel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::SettingsPagePorts* till READ till WRITE setTill NOTIFY changed)
  Q_PROPERTY(bool chime READ chime NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool master READ master NOTIFY changed)
  Q_PROPERTY(bool taps READ taps NOTIFY changed)
  Q_PROPERTY(bool orders READ orders NOTIFY changed)
  Q_PROPERTY(bool alerts READ alerts NOTIFY changed)
  Q_PROPERTY(bool print READ print NOTIFY changed)
  Q_PROPERTY(double volume READ volume NOTIFY changed)
  Q_PROPERTY(QString volumeLabel READ volumeLabel NOTIFY changed)
  Q_PROPERTY(bool volumeEnabled READ volumeEnabled NOTIFY changed)
  Q_PROPERTY(QString chimeTitle READ chimeTitle NOTIFY changed)
  Q_PROPERTY(QString chimeLine READ chimeLine NOTIFY changed)
  Q_PROPERTY(QString masterLine READ masterLine NOTIFY changed)

 public:
  explicit SoundsSettingsPanel(QObject* parent = nullptr);
  SettingsPagePorts* till() const { return till_; }
  void setTill(SettingsPagePorts* till);

  bool chime() const;
  bool busy() const { return busy_; }
  bool master() const;
  bool taps() const;
  bool orders() const;
  bool alerts() const;
  bool print() const;
  double volume() const;
  // The volume in per cent, to the nearest whole, then "%".
  static QString volumeText(double volume);
  QString volumeLabel() const { return volumeText(volume()); }
  bool volumeEnabled() const { return master() || chime(); }
  QString chimeTitle() const;
  QString chimeLine() const;
  QString masterLine() const;

  Q_INVOKABLE void setChime(bool on);
  Q_INVOKABLE void setMaster(bool on);
  // "taps", "orders" or "alerts".
  Q_INVOKABLE void setCategory(const QString& category, bool on);
  Q_INVOKABLE void setPrint(bool on);
  // Taken to the slider's steps of 0.1 between 0.1 and 1.
  Q_INVOKABLE void setVolume(double volume);
  Q_INVOKABLE void test();

 signals:
  void changed();

 private:
  QCoro::Task<void> switchChime(bool on);

  QPointer<SettingsPagePorts> till_;
  bool busy_ = false;
};

}  // namespace vel
