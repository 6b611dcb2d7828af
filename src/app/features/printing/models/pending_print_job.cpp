/*
 * Turns a waiting print into its stored JSON form and back, and puts print failures into words.
 * Reading is tolerant: only a value that is no object or has no usable id is refused, while other
 * odd members fall back one by one, so one damaged member does not lose the job. The failure text
 * can serve as the cause of a PrintQueuedException, which builds its what() text once, when it is
 * made.
 */
#include "features/printing/models/pending_print_job.h"

#include <algorithm>

namespace vel {

using Json = nlohmann::ordered_json;

QString pendingPrintKindName(PendingPrintKind kind)
{
  switch (kind) {
    case PendingPrintKind::kitchen: return QStringLiteral("kitchen");
    case PendingPrintKind::label: return QStringLiteral("label");
    case PendingPrintKind::receipt: break;
  }
  return QStringLiteral("receipt");
}

namespace {

// The text form of a scalar member, trimmed; none when missing or blank.
std::optional<QString> pendingJobText(const Json& j, const char* key)
{
  const auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::nullopt;
  // Numbers and booleans are accepted too, so an id stored as 42 reads as "42"; an object or array
  // counts as missing.
  QString text;
  if (it->is_string())
    text = QString::fromStdString(it->get<std::string>());
  else if (it->is_number_integer())
    text = QString::number(it->get<qint64>());
  else if (it->is_number() || it->is_boolean())
    text = QString::fromStdString(it->dump());
  else
    return std::nullopt;
  text = text.trimmed();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

std::optional<qint64> pendingJobInt(const Json& j, const char* key)
{
  const auto it = j.find(key);
  // A number with a fraction part, even 2.0, is not an integer to the JSON library and counts as
  // missing.
  if (it == j.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<qint64>();
}

bool pendingJobTrue(const Json& j, const char* key)
{
  const auto it = j.find(key);
  return it != j.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

Json PendingPrintJob::toJson() const
{
  Json j;
  j["id"] = id.toStdString();
  j["label"] = label.toStdString();
  // Milliseconds since the epoch, the unit fromJson() reads back.
  j["at"] = at.toMSecsSinceEpoch();
  j["paper"] = printerPaperSizeName(paper).toStdString();
  j["copies"] = copies;
  j["force"] = force;
  j["attempts"] = attempts;
  if (profileId) j["profile_id"] = profileId->toStdString();
  if (kitchen) j["kitchen"] = true;
  j["kind"] = pendingPrintKindName(kind).toStdString();
  if (labelTemplate) j["label_template"] = labelTemplate->toStdString();
  return j;
}

std::optional<PendingPrintJob> PendingPrintJob::fromJson(const Json& j, const QDateTime& now)
{
  if (!j.is_object()) return std::nullopt;
  PendingPrintJob job;
  job.id = pendingJobText(j, "id").value_or(QString());
  if (job.id.isEmpty()) return std::nullopt;
  const std::optional<qint64> at = pendingJobInt(j, "at");
  job.at = at ? QDateTime::fromMSecsSinceEpoch(*at) : now;
  job.label = pendingJobText(j, "label").value_or(QString());
  const auto paper = j.find("paper");
  job.paper = paper != j.end() && paper->is_string() && paper->get<std::string>() == "mm58" ? PrinterPaperSize::mm58
                                                                                            : PrinterPaperSize::mm80;
  const std::optional<qint64> copies = pendingJobInt(j, "copies");
  // Clamped while still 64 bits wide, so a huge number cannot wrap when narrowed: 9 becomes 5, 0
  // becomes 1.
  job.copies = copies ? int(std::clamp<qint64>(*copies, kMinCopies, kMaxCopies)) : 1;
  job.force = pendingJobTrue(j, "force");
  job.attempts = int(std::max<qint64>(pendingJobInt(j, "attempts").value_or(0), 0));
  job.profileId = pendingJobText(j, "profile_id");
  job.labelTemplate = pendingJobText(j, "label_template");
  job.kitchen = pendingJobTrue(j, "kitchen");
  const auto kind = j.find("kind");
  const std::string kindName = kind != j.end() && kind->is_string() ? kind->get<std::string>() : std::string();
  // A known kind wins over the kitchen flag: "receipt" with kitchen true stays a receipt. The flag
  // decides only when the kind is missing or unknown.
  if (kindName == "receipt")
    job.kind = PendingPrintKind::receipt;
  else if (kindName == "kitchen")
    job.kind = PendingPrintKind::kitchen;
  else if (kindName == "label")
    job.kind = PendingPrintKind::label;
  else
    job.kind = job.kitchen ? PendingPrintKind::kitchen : PendingPrintKind::receipt;
  return job;
}

// Members are initialised in the order the class declares them; what_ must stay declared after
// key_ and cause_, because toString() reads both.
PrintQueuedException::PrintQueuedException(QString key, QString cause, std::exception_ptr original)
    : key_(std::move(key)), cause_(std::move(cause)), original_(std::move(original)), what_(toString().toUtf8())
{
}

QString PrintQueuedException::toString() const
{
  return QStringLiteral("PrintQueuedException(") + key_ + QStringLiteral("): ") + cause_;
}

QString printFailureText(std::exception_ptr error)
{
  if (!error) return QString();
  // Rethrowing is the way to learn the type behind an exception_ptr. PrinterException derives from
  // std::exception, so its handler has to come first; anything else thrown falls through to the
  // fixed text.
  try {
    std::rethrow_exception(error);
  } catch (const PrinterException& e) {
    return e.toString();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("unknown error");
}

}  // namespace vel
