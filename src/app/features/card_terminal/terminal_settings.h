#pragma once
// Whether each store's card button goes through a payment terminal, and how
// the simulated terminal answers while it is the only one: one
// configuration per store in "card_terminal_settings_v1" (a JSON object
// keyed by store id), which survives sign-out. Reading is lenient: a
// preference that is missing or not an object, or a store without an
// entry, is the default configuration (off).
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

enum class TerminalMode { off, simulator };
// How the simulated terminal answers the next sales; random draws one per
// sale.
enum class SimOutcome { approve, insufficientFunds, cardBlocked, timeout, cancelledByCustomer, networkDrop, random };

QString terminalModeName(TerminalMode mode);
QString simOutcomeName(SimOutcome outcome);
// Every outcome, in order.
const std::vector<SimOutcome>& simOutcomes();

struct TerminalConfig {
  static constexpr int kMinDelaySeconds = 1;
  static constexpr int kMaxDelaySeconds = 15;

  TerminalMode mode = TerminalMode::off;
  SimOutcome simOutcome = SimOutcome::approve;
  // Within 1..15.
  int simDelaySeconds = 3;
  QString terminalId;

  // Names matched exactly (anything else is off, approve); the delay
  // truncated and clamped (absent is 3).
  static TerminalConfig fromJson(const nlohmann::ordered_json& json);
  nlohmann::ordered_json toJson() const;
  // The fields given replaced, the delay clamped.
  TerminalConfig copyWith(std::optional<TerminalMode> mode, std::optional<SimOutcome> simOutcome = std::nullopt,
                          std::optional<int> simDelaySeconds = std::nullopt,
                          std::optional<QString> terminalId = std::nullopt) const;
  // The id the simulated terminal answers with: the configured one, or
  // "SIM-000000".
  QString effectiveTerminalId() const;
  bool operator==(const TerminalConfig&) const = default;
};

class TerminalSettings : public QObject {
  Q_OBJECT

 public:
  static inline const QString kPrefKey = QStringLiteral("card_terminal_settings_v1");

  // `prefs` outlives the settings.
  explicit TerminalSettings(CacheHelper& prefs, QObject* parent = nullptr);

  // The signed-in store's configuration. A store other than the one held
  // is read from the preference first (changed is told).
  TerminalConfig config();
  // Stores `config` for the signed-in store (an id of blanks becomes the
  // store's default id), leaving the other stores' entries as they are;
  // then holds it and tells changed. False when the write failed.
  QCoro::Task<bool> save(TerminalConfig config);

  // The store id entries are kept under: the signed-in user's store, else
  // "_".
  QString storeId() const;
  // "SIM-" and the last six letters and digits of the store id (padded
  // with 0 on the left), in upper case: "_" gives "SIM-000000".
  static QString defaultTerminalId(const QString& storeId);

 signals:
  void changed();

 private:
  nlohmann::ordered_json all() const;

  CacheHelper& prefs_;
  TerminalConfig held_;
  std::optional<QString> heldStore_;
};

}  // namespace vel
