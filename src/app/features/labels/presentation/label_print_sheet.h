#pragma once
// Opens the label print sheet over the context's window with the caller's
// rows and waits until it closes.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <vector>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class LabelSheetPorts;
struct LabelItem;

// False at once for no rows. True when the sheet was closed with its close
// button after at least one run; false when it was dismissed otherwise.
// `ports` outlives the sheet; the rows stay the caller's and carry the
// copies, choices and barcodes the sheet gave them.
QCoro::Task<bool> showLabelPrintSheet(QPointer<QQuickItem> context, LabelSheetPorts& ports,
                                      std::vector<std::shared_ptr<LabelItem>> rows);

}  // namespace vel
