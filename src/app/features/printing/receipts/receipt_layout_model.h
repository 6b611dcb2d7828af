#pragma once
// The receipt layout screen's state: what the store's receipt template
// prints, what the law or the store locks, a sample receipt drawn from it,
// and the one setting this device owns, the paper width. The template
// itself is designed on the web dashboard; this screen only shows it.
//
// QML makes the model and gives it the till's port (`ReceiptLayoutModel {
// till: ReceiptLayoutPorts }`); without one it stays loading and does nothing.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/state/list_model.h"
#include "features/printing/models/receipt_settings.h"
#include "features/printing/services/receipt_settings_store.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

// What the screen asks of the till: the settings store's reads, its refresh
// and the device's paper width, the preference store the signed-in user is
// cached in, and the addresses it shows and opens.
class ReceiptLayoutPorts : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The template with the country rules; throws when it cannot be read.
  virtual ReceiptSettings loadTemplate() { return ReceiptSettings(); }
  // The effective settings, no background refresh; throws likewise.
  virtual ReceiptSettings loadEffective() { return ReceiptSettings(); }
  virtual std::vector<ReceiptLock> lockReasons() { return {}; }
  // Fails when the fetch fails.
  virtual QCoro::Task<void> refresh();
  virtual void setPaperSize(PrinterPaperSize) {}
  // None: the screen knows no store or cashier.
  virtual const CacheHelper* prefs() const { return nullptr; }
  // The web dashboard and the public site (configuration values).
  virtual QString dashboardAddress() const { return {}; }
  virtual QString publicSiteAddress() const { return {}; }
  virtual QString webDomain() const { return {}; }
};

// The store and cashier as the cached signed-in user has them.
struct ReceiptLayoutFacts {
  std::optional<QString> country;
  std::optional<QString> vatNumber;  // none when missing or "0"
  std::optional<QString> name;
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  std::optional<QString> logo;
  std::optional<QString> cashierAr;
  std::optional<QString> cashierEn;

  static ReceiptLayoutFacts fromCachedUser(const CacheHelper& prefs);
  bool operator==(const ReceiptLayoutFacts&) const = default;
};

struct ReceiptLayoutRow {
  QString key;
  QString label;
  bool shown = false;
  bool locked = false;
  QString accessibleName;
  bool operator==(const ReceiptLayoutRow&) const = default;
};

struct ReceiptLayoutLine {
  QString text;
  bool operator==(const ReceiptLayoutLine&) const = default;
};

class ReceiptLayoutModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::ReceiptLayoutPorts* till READ till WRITE setTill NOTIFY tillChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY changed)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
  Q_PROPERTY(bool arabic READ arabic NOTIFY changed)
  Q_PROPERTY(QString paper READ paper NOTIFY changed)
  Q_PROPERTY(int previewWidth READ previewWidth NOTIFY changed)
  Q_PROPERTY(int qrSize READ qrSize NOTIFY changed)
  Q_PROPERTY(bool vatBanner READ vatBanner NOTIFY changed)
  Q_PROPERTY(bool qrNoLinkLine READ qrNoLinkLine NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* printedRows READ printedRows CONSTANT)
  Q_PROPERTY(QAbstractItemModel* footerRows READ footerRows CONSTANT)
  Q_PROPERTY(QAbstractItemModel* lockLines READ lockLines CONSTANT)
  Q_PROPERTY(QAbstractItemModel* previewLines READ previewLines CONSTANT)
  // The sample receipt.
  Q_PROPERTY(bool previewLogo READ previewLogo NOTIFY changed)
  Q_PROPERTY(QString previewStoreName READ previewStoreName NOTIFY changed)
  Q_PROPERTY(bool previewStoreNameLarge READ previewStoreNameLarge NOTIFY changed)
  Q_PROPERTY(QString previewVatLine READ previewVatLine NOTIFY changed)
  Q_PROPERTY(QString previewInvoiceTitle READ previewInvoiceTitle NOTIFY changed)
  Q_PROPERTY(QString previewCashierLine READ previewCashierLine NOTIFY changed)
  Q_PROPERTY(bool previewCustomer READ previewCustomer NOTIFY changed)
  Q_PROPERTY(bool previewBreakdown READ previewBreakdown NOTIFY changed)
  Q_PROPERTY(QString previewQr READ previewQr NOTIFY changed)
  Q_PROPERTY(QString previewQrCaption READ previewQrCaption NOTIFY changed)
  Q_PROPERTY(QString previewBranding READ previewBranding NOTIFY changed)

 public:
  explicit ReceiptLayoutModel(QObject* parent = nullptr);
  ~ReceiptLayoutModel() override;

  ReceiptLayoutPorts* till() const { return till_; }
  void setTill(ReceiptLayoutPorts* till);

  bool loading() const { return !shown_.has_value(); }
  bool loadFailed() const { return loadFailed_; }
  bool refreshing() const { return refreshing_; }
  bool arabic() const;
  QString paper() const;
  int previewWidth() const;
  int qrSize() const;
  bool vatBanner() const;
  bool qrNoLinkLine() const;
  QAbstractItemModel* printedRows() { return &printed_; }
  QAbstractItemModel* footerRows() { return &footer_; }
  QAbstractItemModel* lockLines() { return &locks_; }
  // The footer lines of the sample: thanks, social, WiFi, promotion, policy.
  QAbstractItemModel* previewLines() { return &preview_; }
  bool previewLogo() const;
  QString previewStoreName() const;
  bool previewStoreNameLarge() const { return shown_ && shown_->showStoreName; }
  QString previewVatLine() const;
  QString previewInvoiceTitle() const;
  QString previewCashierLine() const;
  bool previewCustomer() const { return shown_ && shown_->showCustomer; }
  bool previewBreakdown() const { return shown_ && shown_->showTaxBreakdown; }
  QString previewQr() const;
  QString previewQrCaption() const;
  QString previewBranding() const;

  // The screen's text of `key` ("receiptLayout." + its English form) in its language.
  Q_INVOKABLE QString text(const QString& english) const;
  Q_INVOKABLE void load();
  // One at a time; a press while one runs does nothing.
  Q_INVOKABLE void refresh();
  // "mm80" or "mm58"; the width already shown does nothing.
  Q_INVOKABLE void choosePaper(const QString& paper);
  // The dashboard's printer settings page in the browser (http and https only).
  Q_INVOKABLE bool openDashboard();
  Q_INVOKABLE QString dashboardUrl() const;

  const std::optional<ReceiptSettings>& shownSettings() const { return shown_; }
  QSet<QString> lockedKeys() const;
  static QString qrModeLabelKey(ReceiptQrMode mode);
  static QString languageLabelKey(const QString& language);

 signals:
  void tillChanged();
  void changed();

 private:
  QCoro::Task<void> refreshRun();
  void rebuild();

  QPointer<ReceiptLayoutPorts> till_;
  std::optional<ReceiptSettings> shown_;
  std::vector<ReceiptLock> serverLocks_;
  ReceiptLayoutFacts facts_;
  bool loadFailed_ = false;
  bool refreshing_ = false;
  ListModel<ReceiptLayoutRow> printed_;
  ListModel<ReceiptLayoutRow> footer_;
  ListModel<ReceiptLayoutLine> locks_;
  ListModel<ReceiptLayoutLine> preview_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel
