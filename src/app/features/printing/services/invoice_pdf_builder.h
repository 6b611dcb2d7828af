#pragma once
// What receipt printing calls to turn a composed receipt into its PDF: the
// receipt renderer with the labels translated into the user-interface
// language (the renderer still prints its fixed sets when the receipt's
// language differs from the caller's).
#include <QtCore/QByteArray>

#include "features/printing/models/receipt_data.h"
#include "features/printing/models/receipt_settings.h"
#include "features/printing/models/receipt_strings.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class InvoicePdfBuilder {
 public:
  // Looked up at call time, so a language switch takes effect at once.
  static ReceiptStrings strings();
  static QCoro::Task<QByteArray> buildFromReceipt(bool callerArabic, ReceiptData data, ReceiptSettings settings,
                                                  double paperWidthMm);
};

}  // namespace vel
