#pragma once
// One print waiting on disk for its printer, as the pending-print queue keeps
// it, and what replaying it came to. The JSON form is the stored queue
// document, so its keys and defaults are a file format.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <exception>
#include <optional>

#include "features/printing/models/printer_profile.h"

namespace vel {

enum class PendingPrintKind { receipt, kitchen, label };
QString pendingPrintKindName(PendingPrintKind kind);

// printed: printed and gone; dropped: gone without printing; offline: the
// printer could not be reached, the job stays; busy: already replaying.
enum class PendingReplay { printed, dropped, offline, busy };

struct PendingPrintJob {
  static constexpr int kMinCopies = 1;
  static constexpr int kMaxCopies = 5;

  QString id;  // trimmed, never empty: the file, the ledger key
  QString label;
  QDateTime at;  // first queued
  PrinterPaperSize paper = PrinterPaperSize::mm80;
  int copies = 1;
  bool force = false;
  int attempts = 0;  // replays that met an unreachable printer; never paces or ends retries
  std::optional<QString> profileId;
  bool kitchen = false;
  PendingPrintKind kind = PendingPrintKind::receipt;
  std::optional<QString> labelTemplate;

  // Keys in the order above; profile_id, kitchen and label_template only
  // when present (kitchen only when true).
  nlohmann::ordered_json toJson() const;
  // None for anything but an object or a blank id; other odd values take
  // their defaults (`now` for a missing time).
  static std::optional<PendingPrintJob> fromJson(const nlohmann::ordered_json& j, const QDateTime& now);

  bool operator==(const PendingPrintJob&) const = default;
};

// A print that failed because its printer could not be reached, and was
// kept in the pending-print queue instead.
class PrintQueuedException : public std::exception {
 public:
  PrintQueuedException(QString key, QString cause, std::exception_ptr original = nullptr);
  const QString& key() const { return key_; }
  const QString& cause() const { return cause_; }
  std::exception_ptr original() const { return original_; }
  // "PrintQueuedException(<key>): <cause>".
  QString toString() const;
  const char* what() const noexcept override { return what_.constData(); }

 private:
  QString key_;
  QString cause_;
  std::exception_ptr original_;
  QByteArray what_;
};

// The text of a failure for logs and the queued exception.
QString printFailureText(std::exception_ptr error);

}  // namespace vel
