#include "features/printing/services/print_job_ledger.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "features/printing/models/printer_profile.h"

namespace vel {

QString printJobStateName(PrintJobState state)
{
  switch (state) {
    case PrintJobState::sending: return QStringLiteral("sending");
    case PrintJobState::uncertain: return QStringLiteral("uncertain");
    case PrintJobState::printed: break;
  }
  return QStringLiteral("printed");
}

namespace {

std::optional<PrintJobState> ledgerStateFromName(const std::string& name)
{
  if (name == "sending") return PrintJobState::sending;
  if (name == "printed") return PrintJobState::printed;
  if (name == "uncertain") return PrintJobState::uncertain;
  return std::nullopt;
}

// Thrown by a print's mark when the ledger went (the till closing) before
// its first byte: the print ends there.
struct PrintLedgerGone {};

// Whether a failed print step may have put anything on paper: a write cut
// off after bytes left, or an error whose kind says nothing. Every other
// printer error is raised before the first byte is sent.
bool ledgerMayHavePrinted(std::exception_ptr error)
{
  try {
    std::rethrow_exception(error);
  } catch (const PrinterException& e) {
    return e.code() == PrinterErrorCode::partialWrite;
  } catch (...) {
  }
  return true;
}

}  // namespace

void PrintJobLedger::ensureLoaded()
{
  if (loaded_) return;
  loaded_ = true;
  entries_.clear();
  try {
    const std::optional<QString> text = prefs_.getDataString(kPrefKey);
    if (!text || text->trimmed().isEmpty()) return;
    const auto doc = nlohmann::ordered_json::parse(text->toStdString(), nullptr, false);
    if (!doc.is_object()) return;
    for (const auto& [key, value] : doc.items()) {
      if (!value.is_string()) continue;
      const std::optional<PrintJobState> state = ledgerStateFromName(value.get<std::string>());
      if (state) entries_.emplace_back(QString::fromStdString(key), *state);
    }
  } catch (...) {
    // What was read so far stands.
  }
}

std::optional<PrintJobState> PrintJobLedger::stateOf(const QString& key)
{
  ensureLoaded();
  for (const auto& [k, state] : entries_)
    if (k == key) return state;
  return std::nullopt;
}

int PrintJobLedger::unresolvedCount()
{
  ensureLoaded();
  return int(std::count_if(entries_.begin(), entries_.end(),
                           [](const auto& e) { return e.second != PrintJobState::printed; }));
}

QFuture<bool> PrintJobLedger::set(const QString& key, std::optional<PrintJobState> state)
{
  ensureLoaded();
  std::erase_if(entries_, [&](const auto& e) { return e.first == key; });
  if (state) entries_.emplace_back(key, *state);
  while (entries_.size() > size_t(kMaxKeys)) entries_.erase(entries_.begin());
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const auto& [k, s] : entries_) doc[k.toStdString()] = printJobStateName(s).toStdString();
  try {
    return prefs_.putString(kPrefKey, QString::fromStdString(doc.dump()));
  } catch (...) {
    return QtFuture::makeReadyFuture(false);
  }
}

QCoro::Task<void> PrintJobLedger::connectWithBackoff(Step connect)
{
  std::exception_ptr last;
  for (size_t attempt = 0; attempt <= kConnectWaitsMs.size(); ++attempt) {
    if (attempt > 0) co_await Clock::sleep(kConnectWaitsMs[attempt - 1]);
    try {
      co_await connect();
      co_return;
    } catch (...) {
      last = std::current_exception();
    }
  }
  try {
    std::rethrow_exception(last);
  } catch (const PrinterException&) {
    throw;
  } catch (const std::exception& e) {
    throw PrinterException(PrinterErrorCode::connectionFailed,
                           QStringLiteral("Could not connect to the printer after retries."), QString::fromUtf8(e.what()));
  } catch (...) {
    throw PrinterException(PrinterErrorCode::connectionFailed,
                           QStringLiteral("Could not connect to the printer after retries."));
  }
}

QCoro::Task<bool> PrintJobLedger::run(bool skipKnown, Step connect, std::optional<QString> key, Step print)
{
  // Marked before the step starts: nothing else on disk names this print.
  MarkedStep marked = [print = std::move(print)](MarkSending mark) -> QCoro::Task<void> {
    co_await mark();
    co_await print();
  };
  co_return co_await runMarked(skipKnown, std::move(connect), std::move(key), std::move(marked));
}

QCoro::Task<bool> PrintJobLedger::runMarked(bool skipKnown, Step connect, std::optional<QString> key, MarkedStep print)
{
  const QString k = key.value_or(QString()).trimmed();
  const bool tracked = !k.isEmpty();
  if (tracked && skipKnown && stateOf(k)) co_return false;
  const std::weak_ptr<bool> alive = alive_;

  co_await connectWithBackoff(std::move(connect));
  // Gone meanwhile: nothing would mark the key, so nothing is printed.
  if (alive.expired()) co_return false;

  // Set once the mark began: from then on bytes may leave.
  const auto marked = std::make_shared<bool>(false);
  MarkSending mark = [this, alive, k, tracked, marked]() -> QCoro::Task<void> {
    if (*marked) co_return;
    if (alive.expired()) throw PrintLedgerGone();
    *marked = true;
    if (!tracked) co_return;
    // On disk before the first byte leaves: a till stopped mid-print finds
    // the key unresolved and never prints it again on its own.
    QFuture<bool> written = set(k, PrintJobState::sending);
    co_await written;
    if (alive.expired()) throw PrintLedgerGone();
  };
  std::exception_ptr failure;
  try {
    co_await print(std::move(mark));
  } catch (const PrintLedgerGone&) {
    // Gone before the first byte: nothing was printed, nothing is marked.
    if (!*marked || alive.expired()) co_return false;
    failure = std::current_exception();
  } catch (...) {
    failure = std::current_exception();
  }
  // Gone during the print: the key stays "sending" on disk, which the next
  // start treats as may-be-on-paper.
  const bool ledgerKept = !alive.expired();
  if (failure) {
    const bool mayHavePrinted = *marked && ledgerMayHavePrinted(failure);
    if (tracked && ledgerKept) set(k, mayHavePrinted ? std::optional(PrintJobState::uncertain) : std::nullopt);
    std::rethrow_exception(failure);
  }
  if (tracked && ledgerKept) set(k, PrintJobState::printed);
  co_return true;
}

}  // namespace vel
