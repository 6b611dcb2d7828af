#pragma once
// Which back end the till talks to, and where that back end is.
#include <QtCore/QString>

#include <optional>

namespace vel {

class CacheHelper;

enum class AppEnvironment { local, dev, staging, prod };

class EnvRepository {
 public:
  static inline const QString kPrefKey = QStringLiteral("selected_env");
  // The environment named exactly by the preference "selected_env"; prod when
  // it is absent or names none. Nothing in the program writes it.
  static AppEnvironment current(const CacheHelper& prefs);
  static QString nameOf(AppEnvironment env);
  static std::optional<AppEnvironment> fromName(const QString& name);
};

// API addresses. The hosts are configuration values: built-in defaults set at
// build time (VELMORA_DEFAULT_API_HOST, VELMORA_DEFAULT_STAGING_API_HOST).
// At run time VELMORA_API_BASE_URL replaces the whole base address (the run
// script and the tests point it at the fake back end on 127.0.0.1); staging
// takes VELMORA_STAGING_API_BASE_URL first and falls back to it.
class ApiConfig {
 public:
  static QString productionHost();
  static QString stagingHost();
  // Only staging selects the staging host; local, dev and prod use production.
  static QString apiHost(AppEnvironment env);
  // "https://" + host + "/api" (no trailing "/"), or the configured override.
  // Plain http is kept only for a loopback host; any other host is spoken to
  // over https whatever the override says.
  static QString apiBaseUrl(AppEnvironment env);
  static QString apiBaseUrl(const CacheHelper& prefs) { return apiBaseUrl(EnvRepository::current(prefs)); }
};

// The store's public site, which receipts link to and signed product QR codes
// point at: a configuration value (VELMORA_PUBLIC_SITE_URL), by default
// "https://velmora.app".
class PublicSite {
 public:
  static QString address();
  // The site's host in lower case ("velmora.app").
  static QString domain();
};

class EndPoints {
 public:
  static QString branchAvailability(const QString& branchId);
  static QString branchBusy(const QString& branchId);
  static QString branchResume(const QString& branchId);
};

}  // namespace vel
