#pragma once
// Linking a barcode to an existing product (QML: LinkBarcodeDialog's
// model), and the camera sheet it reads a code with (CameraScanSheet's
// model). While the dialog is open the keyboard-wedge scanner types into
// its field, never into the cart.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "core/scanner/code_detection_source.h"

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class HidBarcodeScanner;
class LinkBarcodeRepo;

// 6 to 20 ASCII digits and nothing else.
bool isValidLinkBarcode(const QString& text);

class CameraScanModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened by the barcode link dialog")
  Q_PROPERTY(bool cameraAvailable READ cameraAvailable CONSTANT)
  Q_PROPERTY(vel::CodeDetectionSource* source READ source CONSTANT)
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString noCameraText READ noCameraText CONSTANT)

 public:
  // Takes `source` as its child.
  explicit CameraScanModel(CodeDetectionSource* source, QObject* parent = nullptr);

  bool cameraAvailable() const { return source_ && source_->available(); }
  CodeDetectionSource* source() const { return source_; }
  QString title() const;
  QString noCameraText() const;

  // The digits of a detection's first code, trimmed: "AB-12 34x5" reads
  // 12345; empty when it has none.
  static QString digitsOf(const QStringList& codes);
  // A detection: the first code with digits closes the sheet, once.
  void onDetect(const QStringList& codes);

  const QString& result() const { return result_; }

 signals:
  void closeRequested();

 private:
  QPointer<CodeDetectionSource> source_;
  bool done_ = false;
  QString result_;
};

class LinkBarcodeModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened by the product sheet's link tile")
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString note READ note CONSTANT)
  Q_PROPERTY(QString fieldLabel READ fieldLabel CONSTANT)
  Q_PROPERTY(QString cameraTip READ cameraTip CONSTANT)
  Q_PROPERTY(QString saveText READ saveText CONSTANT)
  Q_PROPERTY(QString cancelText READ cancelText CONSTANT)

 public:
  static constexpr int kMaxDigits = 20;

  // `repo` outlives the model.
  LinkBarcodeModel(LinkBarcodeRepo& repo, QString productId, QString currentBarcode, QObject* parent = nullptr);

  QString code() const { return code_; }
  // Typing: only the digits 0-9 stay, at most 20; a character dropped, or
  // a 21st digit, says why under the field.
  void setCode(const QString& text);
  QString error() const { return error_; }
  bool busy() const { return busy_; }
  QString title() const;
  QString note() const;
  QString fieldLabel() const;
  QString cameraTip() const;
  QString saveText() const;
  QString cancelText() const;

  // A code from the scanner or the camera: it replaces the field as a
  // whole, or, when it is not 6 to 20 digits, leaves it and says why.
  void takeCode(const QString& code);
  // The save button, or the keyboard's done.
  Q_INVOKABLE void submit();
  // The camera button: asks the dialog's opener for the camera sheet.
  Q_INVOKABLE void openCamera();

  // The code linked, once the back end took it.
  const std::optional<QString>& linked() const { return linked_; }
  const QString& message() const { return message_; }

 signals:
  void changed();
  void cameraRequested();
  void closeRequested();

 private:
  static QCoro::Task<void> run(QPointer<LinkBarcodeModel> self, LinkBarcodeRepo& repo, QString productId,
                               QString code, QString key);
  void setError(QString text);

  LinkBarcodeRepo& repo_;
  QString productId_;
  QString code_;
  QString error_;
  bool busy_ = false;
  std::optional<QString> linked_;
  QString message_;
  // One key while the code stays: a retry after a lost answer links once.
  QString keyCode_;
  QString key_;
};

struct LinkBarcodeParts {
  LinkBarcodeRepo& repo;
  HidBarcodeScanner& scanner;
  CodeSourceFactory cameras;
};

// Opens the link dialog over the context's window: the code linked, none
// when it closed without one. A success notice follows on the opening
// screen while it is still shown.
QCoro::Task<std::optional<QString>> showLinkBarcodeDialog(QPointer<QQuickItem> context, LinkBarcodeParts parts,
                                                         QString productId, QString currentBarcode);

}  // namespace vel
