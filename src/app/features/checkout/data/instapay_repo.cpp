/*
 * Keeps the store's InstaPay details in memory and in the preferences cache, and holds the typed
 * payment reference. A refresh loads the cached copy first, asks the source, and hands the reply's
 * "data" to apply, which stores it and signals a change. A failed request leaves the details
 * alone, while a "data" object without usable details clears them and the cached copy.
 */
#include "features/checkout/data/instapay_repo.h"

#include <QCoroTask>

#include <utility>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/network/http_types.h"
#include "core/observability/report_caught.h"

namespace vel {

namespace {

// A value's text form, trimmed; blank and "null" count as absent.
std::optional<QString> instapayText(const nlohmann::ordered_json& data, std::initializer_list<const char*> keys)
{
  // The first key with a usable value wins: with a blank "instapay_link" and a filled "link", the
  // second is taken.
  for (const char* key : keys) {
    const auto it = data.find(key);
    if (it == data.end() || it->is_null()) continue;
    QString text;
    if (it->is_string()) text = QString::fromStdString(it->get<std::string>());
    else if (it->is_number_integer()) text = QString::number(it->get<qint64>());
    else if (it->is_number()) text = QString::fromStdString(it->dump());
    else if (it->is_boolean()) text = it->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    else continue;
    text = text.trimmed();
    if (text.isEmpty() || text == u"null") continue;
    return text;
  }
  return std::nullopt;
}

nlohmann::ordered_json instapayOrNull(const std::optional<QString>& v)
{
  return v ? nlohmann::ordered_json(v->toStdString()) : nlohmann::ordered_json();
}

}  // namespace

std::optional<InstapayDetails> InstapayDetails::fromJson(const nlohmann::ordered_json& data)
{
  if (!data.is_object()) return std::nullopt;
  // Only an explicit false rules the details out; a missing or non-boolean "available" leaves the
  // decision to the fields.
  if (const auto it = data.find("available"); it != data.end() && it->is_boolean() && !it->get<bool>())
    return std::nullopt;
  InstapayDetails d;
  d.link = instapayText(data, {"instapay_link", "link"});
  d.ipa = instapayText(data, {"instapay_ipa", "ipa", "instapay_address"});
  d.mobile = instapayText(data, {"instapay_mobile", "mobile"});
  if (!d.hasAny()) return std::nullopt;
  return d;
}

// Writes the key names that fromJson tries first, so the cached text reads back to the same
// details; nulls are skipped there.
nlohmann::ordered_json InstapayDetails::toJson() const
{
  nlohmann::ordered_json out;
  out["available"] = true;
  out["instapay_link"] = instapayOrNull(link);
  out["instapay_ipa"] = instapayOrNull(ipa);
  out["instapay_mobile"] = instapayOrNull(mobile);
  return out;
}

QCoro::Task<std::optional<nlohmann::ordered_json>> HttpInstapaySource::fetchActive()
{
  const HttpResult r =
      co_await http_.getDataWithToken(http_.token(), QStringLiteral("/store/instapay/active"));
  if (!r) co_return std::nullopt;
  co_return nlohmann::ordered_json(r.data());
}

InstapayRepo::InstapayRepo(CacheHelper& prefs, std::shared_ptr<InstapaySource> source, QObject* parent)
    : QObject(parent), prefs_(prefs), source_(std::move(source))
{
}

void InstapayRepo::loadCached()
{
  if (loaded_) return;
  // Set before the read, so a cache that cannot be read is tried just once.
  loaded_ = true;
  std::optional<InstapayDetails> read;
  try {
    const QString cached = prefs_.getDataString(kCacheKey).value_or(QString());
    if (!cached.isEmpty()) {
      // With exceptions turned off, malformed text gives a discarded value, and the details count
      // as absent.
      const auto json = nlohmann::ordered_json::parse(cached.toStdString(), nullptr, false);
      if (!json.is_discarded()) read = InstapayDetails::fromJson(json);
    }
  } catch (...) {
    read.reset();
    reportCaught(u"reading the cached InstaPay details");
  }
  if (read == details_) return;
  details_ = std::move(read);
  emit detailsChanged();
}

InstapayRepo::~InstapayRepo() = default;

QString InstapayRepo::foldReference(const QString& typed)
{
  QString out;
  out.reserve(typed.size());
  for (const QChar c : typed) {
    const char16_t u = c.unicode();
    // Arabic-Indic and Persian digits become ASCII ones: U+0663 lies 3 above U+0660 and gives '3'.
    if (u >= 0x0660 && u <= 0x0669) out += QChar(u'0' + (u - 0x0660));
    else if (u >= 0x06F0 && u <= 0x06F9) out += QChar(u'0' + (u - 0x06F0));
    else out += c;
  }
  return out.left(kReferenceMax);
}

// Returns the folded text with its spaces but keeps it trimmed. Typing "12 " returns "12 " and
// keeps "12", so the signal is not sent for the space.
QString InstapayRepo::setReference(const QString& typed)
{
  const QString shown = foldReference(typed);
  const QString kept = shown.trimmed();
  if (kept != reference_) {
    reference_ = kept;
    emit referenceChanged();
  }
  return shown;
}

void InstapayRepo::refresh() { runRefresh(QPointer<InstapayRepo>(this), source_); }

QCoro::Task<void> InstapayRepo::refreshNow() { co_await runRefresh(QPointer<InstapayRepo>(this), source_); }

// The repo may be destroyed during the wait, so it is reached through a QPointer, while the shared
// pointer keeps the source alive. A call made while another refresh is running returns at once.
QCoro::Task<void> InstapayRepo::runRefresh(QPointer<InstapayRepo> self, std::shared_ptr<InstapaySource> source)
{
  if (!self || self->refreshing_ || !source) co_return;
  self->loadCached();
  self->refreshing_ = true;
  std::optional<nlohmann::ordered_json> body;
  try {
    body = co_await source->fetchActive();
  } catch (...) {
    reportCaught(u"refreshing the InstaPay details");
  }
  // Has to be checked before any member is touched again. The catch above does not return, so
  // refreshing_ is also reset after an exception.
  if (!self) co_return;
  self->refreshing_ = false;
  if (!body || !body->is_object()) co_return;
  const auto data = body->find("data");
  if (data == body->end() || !data->is_object()) co_return;
  self->apply(InstapayDetails::fromJson(*data));
}

void InstapayRepo::apply(std::optional<InstapayDetails> details)
{
  // Absent details are stored as empty text, which loadCached reads as no details.
  const QString stored = details ? QString::fromStdString(details->toJson().dump()) : QString();
  prefs_.putString(kCacheKey, stored);
  // Worked out before loaded_ is set, so a first apply with nothing loaded signals even when there
  // are no details.
  const bool same = loaded_ && details == details_;
  loaded_ = true;
  if (same) return;
  details_ = std::move(details);
  emit detailsChanged();
}

}  // namespace vel
