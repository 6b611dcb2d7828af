#pragma once
// The manual barcode lookup (QML: BarcodeLookupDialog's model): the code
// typed, or handed over, is looked up from the dialog itself. A product
// closes it with the product; no product, or no connection, with the miss
// marker ({"__barcode_miss": code}) so that the caller offers to create
// one; a refusal the cashier can fix keeps it open with the code selected
// for retyping.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

// The back end's lookup of one code: the product, none when no product has
// it; throws as PharmacyRepo::lookupBarcode does.
using BarcodeLookupCall = std::function<QCoro::Task<std::optional<nlohmann::ordered_json>>(QString code)>;

class BarcodeLookupModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened by the menu's barcode button")
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString hint READ hint CONSTANT)
  Q_PROPERTY(QString searchText READ searchText CONSTANT)
  Q_PROPERTY(QString cancelText READ cancelText CONSTANT)

 public:
  BarcodeLookupModel(BarcodeLookupCall lookup, QString initialCode, QObject* parent = nullptr);

  QString code() const { return code_; }
  void setCode(const QString& code);
  bool busy() const { return busy_; }
  QString error() const { return error_; }
  QString title() const;
  QString hint() const;
  QString searchText() const;
  QString cancelText() const;

  // The view's first frame: an initial code is looked up at once.
  Q_INVOKABLE void shown();
  // Search, or the keyboard's done: nothing for a blank code or while a
  // lookup runs.
  Q_INVOKABLE void lookup();

  // The product, or the miss marker; none until the dialog closed with one.
  const std::optional<nlohmann::ordered_json>& result() const { return result_; }

 signals:
  void changed();
  // A refusal: the field takes the focus with its text selected.
  void retypeRequested();
  // Any other failure: the field takes the focus.
  void focusRequested();
  // A result is ready: the dialog closes.
  void closeRequested();

 private:
  static QCoro::Task<void> run(QPointer<BarcodeLookupModel> self, BarcodeLookupCall lookup, QString code);
  void finish(nlohmann::ordered_json result);
  void refuse(QString text, bool select);

  BarcodeLookupCall lookup_;
  QString code_;
  bool busy_ = false;
  QString error_;
  std::optional<nlohmann::ordered_json> result_;
};

// Opens the dialog over the context's window: the product, the miss
// marker, or none when cancelled (or with no window to open it in).
QCoro::Task<std::optional<nlohmann::ordered_json>> showBarcodeLookupDialog(QPointer<QQuickItem> context,
                                                                          BarcodeLookupCall lookup,
                                                                          QString initialCode);

}  // namespace vel
