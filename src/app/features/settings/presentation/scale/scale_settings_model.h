#pragma once
// The scale settings page's state: a working copy of the scale service's
// configuration and the page's three text fields, the serial ports, the
// link test, the smart diagnosis and the simulator's pan. The page makes one
// and hands it the till's ports; every step that comes back after a wait
// first checks the page is still there.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/state/list_model.h"
#include "core/scale/scale_config.h"
#include "core/scale/scale_frames.h"

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;
class ScaleDiagnosis;
class ScaleService;
struct ConfirmRequest;
struct ScaleDiagnosisResult;

// What the page needs of the till: the one scale service and diagnosis, the
// till's yes/no dialog, and for the store's label layout the shared HTTP
// client and the preferences (the token, the store's catalog profile).
class ScaleSettingsPorts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the till has one, made by its composition root")

 public:
  using QObject::QObject;
  virtual ScaleService& scale() = 0;
  virtual ScaleDiagnosis& diagnosis() = 0;
  virtual QCoro::Task<bool> confirm(ConfirmRequest request) = 0;
  virtual HttpHelper& http() = 0;
  virtual CacheHelper& prefs() = 0;
};

struct ScaleSerialPortRow {
  QString portName;
  QString label;
  bool operator==(const ScaleSerialPortRow&) const = default;
};

class ScaleSettingsModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::ScaleSettingsPorts* ports READ ports WRITE setPorts NOTIFY portsChanged)
  Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
  // "tcp", "serial", "simulator" (the link types the page offers) or "bluetooth"
  Q_PROPERTY(QString connectionType READ connectionType NOTIFY changed)
  Q_PROPERTY(QString protocol READ protocol NOTIFY changed)
  Q_PROPERTY(QStringList protocols READ protocols CONSTANT)
  Q_PROPERTY(QStringList presets READ presets CONSTANT)
  // The preset whose chip shows selected; empty for none.
  Q_PROPERTY(QString selectedPreset READ selectedPreset NOTIFY changed)
  Q_PROPERTY(QString hostText READ hostText WRITE setHostText NOTIFY fieldsChanged)
  Q_PROPERTY(QString portText READ portText WRITE setPortText NOTIFY fieldsChanged)
  Q_PROPERTY(QString baudText READ baudText WRITE setBaudText NOTIFY fieldsChanged)
  // The line under the port or baud field while its text cannot be a link's
  // (Save, Test and the diagnosis refuse it); empty when it can.
  Q_PROPERTY(QString portError READ portError NOTIFY fieldsChanged)
  Q_PROPERTY(QString baudError READ baudError NOTIFY fieldsChanged)
  Q_PROPERTY(QString serialPortName READ serialPortName NOTIFY changed)
  Q_PROPERTY(int dataBits READ dataBits NOTIFY changed)
  Q_PROPERTY(int stopBits READ stopBits NOTIFY changed)
  Q_PROPERTY(QString parity READ parity NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* serialPorts READ serialPorts CONSTANT)
  Q_PROPERTY(bool hasSerialPorts READ hasSerialPorts NOTIFY changed)
  Q_PROPERTY(bool loadingPorts READ loadingPorts NOTIFY changed)
  Q_PROPERTY(bool connected READ connected NOTIFY changed)
  Q_PROPERTY(bool testing READ testing NOTIFY changed)
  Q_PROPERTY(bool diagnosing READ diagnosing NOTIFY changed)
  // The diagnosis button's text: idle, the speed being tried, or running.
  Q_PROPERTY(QString smartLabel READ smartLabel NOTIFY changed)
  // "1.250 kg" once the test read one; empty otherwise.
  Q_PROPERTY(QString testReading READ testReading NOTIFY changed)
  Q_PROPERTY(bool noReading READ noReading NOTIFY changed)
  // The simulated pan: whether the scale service runs the simulator, and
  // its last reading ("1.000 kg", with "…" while it settles).
  Q_PROPERTY(bool simulatorRunning READ simulatorRunning NOTIFY changed)
  Q_PROPERTY(QString simulatorReadout READ simulatorReadout NOTIFY changed)

 public:
  explicit ScaleSettingsModel(QObject* parent = nullptr);
  ~ScaleSettingsModel() override;

  ScaleSettingsPorts* ports() const { return ports_; }
  void setPorts(ScaleSettingsPorts* ports);

  bool enabled() const { return draft_.enabled; }
  QString connectionType() const;
  QString protocol() const;
  QStringList protocols() const;
  QStringList presets() const;
  QString selectedPreset() const;
  QString hostText() const { return hostText_; }
  void setHostText(const QString& v);
  QString portText() const { return portText_; }
  void setPortText(const QString& v);
  QString baudText() const { return baudText_; }
  void setBaudText(const QString& v);
  QString portError() const;
  QString baudError() const;
  QString serialPortName() const;
  int dataBits() const { return draft_.dataBits; }
  int stopBits() const { return draft_.stopBits; }
  QString parity() const { return draft_.parity; }
  QAbstractItemModel* serialPorts() const { return serialPorts_.get(); }
  bool hasSerialPorts() const { return serialPorts_->rowCount() > 0; }
  bool loadingPorts() const { return loadingPorts_; }
  bool connected() const { return connected_; }
  bool testing() const { return testing_; }
  bool diagnosing() const { return diagnosing_; }
  QString smartLabel() const;
  QString testReading() const;
  bool noReading() const { return noReading_; }
  bool simulatorRunning() const;
  QString simulatorReadout() const;

  const ScaleConfig& draft() const { return draft_; }
  // The working copy completed by the three text fields.
  ScaleConfig withFields() const;
  // Whether the shown port and baud fields hold a link's numbers (a blank
  // field does: it keeps the stored port, or means 9600).
  bool fieldsUsable() const { return portError().isEmpty() && baudError().isEmpty(); }

  Q_INVOKABLE void setEnabled(bool on);
  Q_INVOKABLE void setConnectionType(const QString& name);
  Q_INVOKABLE void setProtocol(const QString& name);
  Q_INVOKABLE void applyPreset(const QString& id);
  Q_INVOKABLE void setSerialPort(const QString& portName);
  Q_INVOKABLE void setDataBits(int bits);
  Q_INVOKABLE void setStopBits(int bits);
  Q_INVOKABLE void setParity(const QString& parity);
  Q_INVOKABLE void loadSerialPorts();
  Q_INVOKABLE void save(QQuickItem* context);
  Q_INVOKABLE void test();
  Q_INVOKABLE void tare();
  Q_INVOKABLE void diagnose(QQuickItem* context);
  Q_INVOKABLE void putSimulatedItem(double kg);
  Q_INVOKABLE void putRandomSimulatedItem();
  Q_INVOKABLE void removeSimulatedItem();

  // For tests: the same steps, awaited.
  QCoro::Task<void> saveNow(QQuickItem* context);
  QCoro::Task<void> testNow();
  QCoro::Task<void> diagnoseNow(QQuickItem* context);

  // The confirm dialog of a diagnosis's result, for `tested`.
  static ConfirmRequest findingDialog(const ScaleDiagnosisResult& result, const ScaleConfig& tested);

 signals:
  void portsChanged();
  void changed();
  void fieldsChanged();

 private:
  void start();
  void takeDraft(const ScaleConfig& config, bool refillFields);
  void followSimulator();

  QPointer<ScaleSettingsPorts> ports_;
  ScaleConfig draft_;
  QString hostText_;
  QString portText_;
  QString baudText_;
  std::unique_ptr<ListModel<ScaleSerialPortRow>> serialPorts_;
  bool loadingPorts_ = false;
  bool connected_ = false;
  bool testing_ = false;
  std::optional<ScaleReading> testReading_;
  bool noReading_ = false;
  bool diagnosing_ = false;
  std::optional<int> triedBaud_;
  std::optional<ScaleReading> simulated_;
  QPointer<QObject> simulatorDriver_;
  // Cleared when the page goes: a step that comes back after it changes nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel
