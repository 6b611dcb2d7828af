#pragma once
// The app update check's reply, outcomes and states, and the pure decisions
// between them.
#include <QtCore/QString>
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <stdexcept>

namespace vel {

// Every message is a pair, Arabic and English.
struct UpdateMessages {
  QString ar;
  QString en;
  bool operator==(const UpdateMessages&) const = default;

  static UpdateMessages upToDate();
  static UpdateMessages patchAvailable();
  static UpdateMessages patchNotPossible();
  static UpdateMessages newVersion();
  static UpdateMessages updateRequired();
  static UpdateMessages checkFailed();
  // The reply's texts, each falling back on its own.
  static UpdateMessages from(const std::optional<QString>& ar, const std::optional<QString>& en,
                             const UpdateMessages& defaults);
};

// Thrown by the request: the back end could not be reached or answered with
// a status outside 200..299.
struct AppUpdateTransportError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Thrown for a reply that cannot be read.
struct AppUpdateReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct AppUpdateResponse {
  QString status = QStringLiteral("unknown");
  std::optional<QString> updateUrl;
  std::optional<QString> messageAr;
  std::optional<QString> messageEn;
  bool force = false;
  std::optional<QString> action;

  // Throws AppUpdateReadError when the body is not an object or a text key
  // holds something else than a text or null.
  static AppUpdateResponse fromJson(const nlohmann::ordered_json& body);

  bool isUpToDate() const { return status == u"up_to_date"; }
  bool isPatchAvailable() const { return status == u"patch_available"; }
  bool isStoreUpdate() const { return status == u"store_update"; }
  bool hasFallbackLink() const {
    return !isUpToDate() && !isPatchAvailable() && updateUrl && !updateUrl->isEmpty();
  }
  bool operator==(const AppUpdateResponse&) const = default;
};

struct AppUpdateOutcome {
  enum class Kind {
    AppUpdateUpToDate,
    AppUpdatePatchAvailable,
    AppUpdatePatchUnavailable,
    AppUpdateStoreAvailable,
    AppUpdateForceRequired,
    AppUpdateOpenLink,
    AppUpdateCheckFailed,
  };
  Kind kind = Kind::AppUpdateUpToDate;
  QString link;
  UpdateMessages messages;
  std::optional<QString> action;
  bool operator==(const AppUpdateOutcome&) const = default;
};

struct AppUpdateState {
  enum class Kind {
    AppUpdateIdle,
    AppUpdateChecking,
    AppUpdateDownloadingPatch,
    AppUpdateUpToDateState,
    AppUpdatePatchReady,
    AppUpdatePatchFailed,
    AppUpdateStoreReady,
    AppUpdateLinkReady,
    AppUpdateForceReady,
    AppUpdateCheckFailedState,
  };
  Kind kind = Kind::AppUpdateIdle;
  QString link;
  UpdateMessages messages;
  bool operator==(const AppUpdateState&) const = default;

  static QString kindName(Kind kind);
};

// The reply's outcome; `updaterAvailable` tells whether code push works.
AppUpdateOutcome outcomeForReply(const AppUpdateResponse& reply, bool updaterAvailable);
AppUpdateState stateForOutcome(const AppUpdateOutcome& outcome);
QString installSourceWireValueFor(const std::optional<QString>& installerId, bool directDownload);

}  // namespace vel
