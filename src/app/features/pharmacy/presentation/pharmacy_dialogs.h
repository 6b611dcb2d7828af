#pragma once
// The pharmacy checks' dialogs over the window of the screen the add came
// from: the batch picker, the soft prescription confirmation and the
// prescription sheet (QML beside this file).
#include <QtCore/QObject>
#include <QtCore/QVariant>

#include "features/pharmacy/presentation/pharmacy_ports.h"

namespace vel {

class WindowPharmacyDialogs final : public PharmacyDialogs {
 public:
  QCoro::Task<std::optional<nlohmann::ordered_json>> pickBatch(QPointer<QQuickItem> context,
                                                               std::vector<nlohmann::ordered_json> batches,
                                                               QString productName) override;
  QCoro::Task<bool> confirmRxOnly(QPointer<QQuickItem> context, QString productName) override;
  QCoro::Task<std::optional<RxDraft>> prescriptionSheet(QPointer<QQuickItem> context, QString productName,
                                                        bool offline) override;
};

}  // namespace vel
