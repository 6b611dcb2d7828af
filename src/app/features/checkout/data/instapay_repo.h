#pragma once
// The store's InstaPay account (the QR link, the payment address and the
// mobile number), cached on the device under "pos.instapay.details.v1" and
// refreshed from "/store/instapay/active" each time a pay screen opens; one
// refresh at a time, a second call while one runs is dropped. It also holds
// the transfer reference the cashier types on the InstaPay page, which is
// never stored. The composition root owns the till's one repository.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

struct InstapayDetails {
  std::optional<QString> link;
  std::optional<QString> ipa;
  std::optional<QString> mobile;

  bool hasQr() const { return link && !link->isEmpty(); }
  bool hasAny() const { return hasQr() || (ipa && !ipa->isEmpty()) || (mobile && !mobile->isEmpty()); }
  // None when "available" is false or nothing usable is there.
  static std::optional<InstapayDetails> fromJson(const nlohmann::ordered_json& data);
  nlohmann::ordered_json toJson() const;
  bool operator==(const InstapayDetails&) const = default;
};

// The back-end read, so a test can answer it without a server.
class InstapaySource {
 public:
  virtual ~InstapaySource() = default;
  // The answer's body; none on a transport or HTTP failure.
  virtual QCoro::Task<std::optional<nlohmann::ordered_json>> fetchActive() = 0;
};

// GET "/store/instapay/active" with the stored token, through `http`, which
// outlives the source.
class HttpInstapaySource final : public InstapaySource {
 public:
  explicit HttpInstapaySource(HttpHelper& http) : http_(http) {}
  QCoro::Task<std::optional<nlohmann::ordered_json>> fetchActive() override;

 private:
  HttpHelper& http_;
};

class InstapayRepo : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool available READ available NOTIFY detailsChanged)
  Q_PROPERTY(bool hasQr READ hasQr NOTIFY detailsChanged)
  Q_PROPERTY(QString link READ link NOTIFY detailsChanged)
  Q_PROPERTY(QString ipa READ ipa NOTIFY detailsChanged)
  Q_PROPERTY(QString mobile READ mobile NOTIFY detailsChanged)
  Q_PROPERTY(QString reference READ reference NOTIFY referenceChanged)

 public:
  static inline const QString kCacheKey = QStringLiteral("pos.instapay.details.v1");
  static constexpr int kReferenceMax = 40;

  // Seeded from the cache in `prefs` by loadCached (the preferences open
  // after the root is made); `prefs` outlives the repository.
  InstapayRepo(CacheHelper& prefs, std::shared_ptr<InstapaySource> source, QObject* parent = nullptr);
  ~InstapayRepo() override;

  // The cached details, read once; a later call does nothing.
  void loadCached();
  const std::optional<InstapayDetails>& details() const { return details_; }
  bool available() const { return details().has_value(); }
  bool hasQr() const { return details() && details()->hasQr(); }
  QString link() const { return details() ? details()->link.value_or(QString()) : QString(); }
  QString ipa() const { return details() ? details()->ipa.value_or(QString()) : QString(); }
  QString mobile() const { return details() ? details()->mobile.value_or(QString()) : QString(); }
  bool refreshing() const { return refreshing_; }

  QString reference() const { return reference_; }
  // What the reference field shows for a typed text: Arabic-Indic digits as
  // Latin ones, at most 40 characters. The repository keeps it trimmed.
  static QString foldReference(const QString& typed);
  Q_INVOKABLE QString setReference(const QString& typed);
  Q_INVOKABLE void clearReference() { setReference(QString()); }

  // Not awaited by its callers; a call while one runs does nothing.
  Q_INVOKABLE void refresh();
  // The same, awaited (tests, the benchmark).
  QCoro::Task<void> refreshNow();

 signals:
  void detailsChanged();
  void referenceChanged();

 private:
  static QCoro::Task<void> runRefresh(QPointer<InstapayRepo> self, std::shared_ptr<InstapaySource> source);
  void apply(std::optional<InstapayDetails> details);

  CacheHelper& prefs_;
  std::shared_ptr<InstapaySource> source_;
  std::optional<InstapayDetails> details_;
  bool loaded_ = false;
  bool refreshing_ = false;
  QString reference_;
};

}  // namespace vel
