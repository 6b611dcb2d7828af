#pragma once
// The Z-report viewer's model, made by the page: the three panels' rows read
// from the Z-report map it is given (the page never fetches), whether the
// signed-in user may see them, and the one print at a time of the report on
// the receipt printer. The printing itself is the till's (ZReportPorts):
// the shift feature knows no printer.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

#include "core/state/list_model.h"
#include "features/shift/presentation/zreport/zreport_content.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

// How a print of the report ended.
struct ZReportPrintOutcome {
  enum class Kind {
    printed,
    // The active profile is a Bluetooth printer without an address: nothing
    // was rendered or sent.
    noPrinter,
    // The printer refused or failed; `message` is its own localized text.
    printerFailure,
    // Anything else (the profile could not be read, the page not rendered).
    failure,
  };
  Kind kind = Kind::failure;
  QString message;
};

// What the viewer asks of the till.
class ZReportPorts : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
 public:
  using QObject::QObject;
  // The signed-in user is read from these preferences.
  virtual const CacheHelper& prefs() const = 0;
  virtual int currencyDecimals() const = 0;
  // Loads the active printer profile, renders the rows into the report page
  // and prints it on the till's receipt printer; never throws.
  virtual QCoro::Task<ZReportPrintOutcome> printReport(bool arabic, std::vector<ZReportPrintRow> rows,
                                                       std::optional<QString> storeName, QString title,
                                                       QString subtitle) = 0;
};

// "Z report" in the UI's language.
QString shiftZTitle();
// The signed-in store's name in the print's language: "name_ar", "name",
// "name_en" for Arabic, else "name_en", "name", "name_ar"; none without one.
std::optional<QString> zreportStoreName(const CacheHelper& prefs, bool arabic);
// A Z-report map the route was given: a map of texts to values (its keys
// then sorted), a JSON object held as JsonRouteArg (its order kept) or its
// text; anything else is an empty map.
nlohmann::ordered_json zreportMapFrom(const QVariant& value);

class ZReportViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The till's side (the page gives ZReportTill); without one nothing is
  // allowed and nothing prints.
  Q_PROPERTY(vel::ZReportPorts* till READ till WRITE setTill NOTIFY changed)
  // The Z-report map as the route handed it.
  Q_PROPERTY(QVariant report READ report WRITE setReport NOTIFY changed)
  // The item notices are shown from; gone, the print tells nothing.
  Q_PROPERTY(QQuickItem* screen READ screen WRITE setScreen NOTIFY changed)
  Q_PROPERTY(bool allowed READ allowed NOTIFY changed)
  Q_PROPERTY(bool printing READ printing NOTIFY printingChanged)
  Q_PROPERTY(QAbstractListModel* summaryRows READ summaryRows CONSTANT)
  Q_PROPERTY(QAbstractListModel* drawerRows READ drawerRows CONSTANT)
  Q_PROPERTY(QAbstractListModel* paymentRows READ paymentRows CONSTANT)
  Q_PROPERTY(bool noPayments READ noPayments NOTIFY changed)
  Q_PROPERTY(QString varianceText READ varianceText NOTIFY changed)
  Q_PROPERTY(bool varianceShort READ varianceShort NOTIFY changed)

 public:
  explicit ZReportViewModel(QObject* parent = nullptr);
  ~ZReportViewModel() override;

  ZReportPorts* till() const { return till_; }
  void setTill(ZReportPorts* till);
  QVariant report() const { return report_; }
  void setReport(const QVariant& report);
  QQuickItem* screen() const { return screen_; }
  void setScreen(QQuickItem* screen);

  bool allowed() const;
  bool printing() const { return printing_; }
  QAbstractListModel* summaryRows() const { return summary_.get(); }
  QAbstractListModel* drawerRows() const { return drawer_.get(); }
  QAbstractListModel* paymentRows() const { return payments_.get(); }
  bool noPayments() const { return figures_.payments.empty(); }
  QString varianceText() const;
  bool varianceShort() const { return figures_.varianceShort(); }
  const ZReportFigures& figures() const { return figures_; }

  // Prints the figures shown now; does nothing while a print runs.
  Q_INVOKABLE void print();
  // The rows the print of the figures shown now sends, in `arabic`.
  std::vector<ZReportPrintRow> printRows(bool arabic) const;

 signals:
  void changed();
  void printingChanged();

 private:
  static QCoro::Task<void> runPrint(QPointer<ZReportViewModel> self, ZReportFigures figures);
  void startPrint(const ZReportFigures& figures);
  void reread();
  int decimals() const;

  QPointer<ZReportPorts> till_;
  QVariant report_;
  QPointer<QQuickItem> screen_;
  ZReportFigures figures_;
  bool printing_ = false;
  std::unique_ptr<ListModel<ZReportScreenRow>> summary_;
  std::unique_ptr<ListModel<ZReportScreenRow>> drawer_;
  std::unique_ptr<ListModel<ZReportScreenRow>> payments_;
};

}  // namespace vel
