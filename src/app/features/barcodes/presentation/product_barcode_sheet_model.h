#pragma once
// The sheet that gives a product its main barcode (QML:
// ProductBarcodeSheet's model): scanned with the keyboard-wedge scanner,
// typed, or made by the back end. Every save goes to the back end at once;
// nothing is kept for later. The sheet's result is the last code it saved.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ProductBarcodePorts;

class ProductBarcodeSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened for one product")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString hint READ hint NOTIFY changed)
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed)
  Q_PROPERTY(bool online READ online NOTIFY changed)
  Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
  Q_PROPERTY(bool showSaved READ showSaved NOTIFY changed)
  Q_PROPERTY(QString notice READ notice NOTIFY changed)
  Q_PROPERTY(QString noticeIcon READ noticeIcon NOTIFY changed)
  Q_PROPERTY(bool canGenerate READ canGenerate NOTIFY changed)
  // "save", "print" or "done": the one primary button.
  Q_PROPERTY(QString primary READ primary NOTIFY changed)
  Q_PROPERTY(bool primaryEnabled READ primaryEnabled NOTIFY changed)

 public:
  // `till` outlives the model. `canPrint`: the caller prints a sticker for
  // the saved code.
  ProductBarcodeSheetModel(ProductBarcodePorts& till, QString productId, QString productName, QString currentBarcode,
                           bool canPrint, QObject* parent = nullptr);
  ~ProductBarcodeSheetModel() override;

  QString title() const;
  QString hint() const;
  QString code() const { return code_; }
  // Only A-Z, a-z, 0-9, "-", "." and "_" stay, at most 64 of them.
  void setCode(const QString& v);
  QString error() const { return error_; }
  bool saving() const { return saving_; }
  bool canEdit() const;
  bool online() const;
  bool canSave() const { return canEdit() && online() && !saving_; }
  bool showSaved() const { return saved_ && code_.trimmed() == savedCode_; }
  QString notice() const;
  QString noticeIcon() const;
  bool canGenerate() const { return canSave() && savedCode_.isEmpty(); }
  QString primary() const;
  bool primaryEnabled() const;
  // The last code saved while the sheet was open.
  const std::optional<QString>& result() const { return result_; }

  Q_INVOKABLE QString t(const QString& key) const;
  Q_INVOKABLE void save();
  Q_INVOKABLE void generate();
  // A scan from the scanner: into the field; never saved by itself.
  Q_INVOKABLE void scanned(const QString& code);
  // The primary button: Save, or close with the code to print, or close.
  Q_INVOKABLE void runPrimary();
  // The sheet went away: nothing that comes back afterwards changes it.
  Q_INVOKABLE void detach();

  // The characters the field keeps of `text`.
  static QString fieldText(const QString& text);

 signals:
  void changed();
  // `printSticker`: closed by "Print sticker", with result() as the code.
  void closeRequested(bool printSticker);

 private:
  static QCoro::Task<void> runWrite(QPointer<ProductBarcodeSheetModel> self, std::optional<QString> code);
  void markSaved(const QString& code);
  QString say(const QString& failure) const;

  ProductBarcodePorts& till_;
  QString productId_;
  QString productName_;
  bool canPrint_ = false;
  QString code_;
  QString savedCode_;
  QString error_;
  bool saving_ = false;
  bool scanned_ = false;
  bool saved_ = false;
  bool detached_ = false;
  std::optional<QString> result_;
};

}  // namespace vel
