#pragma once
// Two-column reports on 80 mm paper: the shift's Z report, a refund
// receipt, a paid split check. A row without a value is a section heading.
// 16 points per row plus 130, so a report is one page.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>
#include <utility>
#include <vector>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ZReportPdfRenderer {
 public:
  using Row = std::pair<QString, std::optional<QString>>;
  static constexpr double kWidth = 226.7716535433071;

  // Throws when the fonts cannot be loaded or the page cannot be made.
  static QCoro::Task<QByteArray> build(bool arabic, std::vector<Row> rows, std::optional<QString> storeName,
                                       QString title, std::optional<QString> subtitle = std::nullopt);
  static QByteArray render(bool arabic, const std::vector<Row>& rows, const std::optional<QString>& storeName,
                           const QString& title, const std::optional<QString>& subtitle);
  static double heightPoints(size_t rowCount) { return 16.0 * double(rowCount) + 130; }
};

}  // namespace vel
