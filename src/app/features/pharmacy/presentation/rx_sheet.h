#pragma once
// The prescription sheet's state: the three fields (each at most 120
// characters), the show-errors state a failed Continue enters, and the
// draft a valid Continue closes with. RxSheet.qml shows it.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "features/pharmacy/presentation/pharmacy_ports.h"

namespace vel {

class RxSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the pharmacy checks")
  Q_PROPERTY(QString productName READ productName CONSTANT)
  Q_PROPERTY(bool offline READ offline CONSTANT)
  Q_PROPERTY(QString number READ number WRITE setNumber NOTIFY changed)
  Q_PROPERTY(QString patient READ patient WRITE setPatient NOTIFY changed)
  Q_PROPERTY(QString doctor READ doctor WRITE setDoctor NOTIFY changed)
  Q_PROPERTY(bool showErrors READ showErrors NOTIFY changed)
  Q_PROPERTY(QString numberError READ numberError NOTIFY changed)
  Q_PROPERTY(QString patientError READ patientError NOTIFY changed)

 public:
  static constexpr int kMaxLength = 120;

  RxSheetModel(QString productName, bool offline, bool arabic, QObject* parent = nullptr);

  QString productName() const { return productName_; }
  bool offline() const { return offline_; }
  QString number() const { return number_; }
  QString patient() const { return patient_; }
  QString doctor() const { return doctor_; }
  void setNumber(const QString& v);
  void setPatient(const QString& v);
  void setDoctor(const QString& v);
  bool showErrors() const { return showErrors_; }
  QString numberError() const;
  QString patientError() const;
  // A text of the table in the sheet's language.
  Q_INVOKABLE QString text(const QString& key) const;

  // True when both required fields hold more than blanks; otherwise the
  // sheet shows its errors from now on.
  Q_INVOKABLE bool submit();
  bool valid() const;
  RxDraft draft() const;

 signals:
  void changed();

 private:
  QString productName_;
  bool offline_;
  bool arabic_;
  QString number_;
  QString patient_;
  QString doctor_;
  bool showErrors_ = false;
};

}  // namespace vel
