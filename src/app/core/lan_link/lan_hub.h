#pragma once
// The till-side LAN hub for kitchen screens (least form: its kitchen switch,
// the table names its tickets carry and the back-end ids of sales it first
// knew by their client order id). The composition root owns the
// till's one; the live cart notes its tables through the cart's ports.
#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>

namespace vel {

class CacheHelper;
class StoreCapabilities;

// A table's names as kitchen tickets show them; each side is filled from the
// other when only one was known.
struct LanTableNames {
  QString nameAr;
  QString nameEn;
  bool operator==(const LanTableNames&) const = default;
};

class LanHub {
 public:
  static constexpr int kMaxTableNames = 500;

  // Kitchen tickets are served only while the "kds" capability of `caps`
  // and the KITCHEN module of the user signed in with `prefs` are both
  // enabled; any failure counts as off.
  static bool kitchenSwitchOn(const CacheHelper& prefs, StoreCapabilities& caps);

  // Remembers the names of a table (chosen, or its order loaded) for the
  // tickets. Blank ids and names count as absent; with no name nothing is
  // kept. Memory only; a map past its cap starts again empty.
  void noteTable(const std::optional<QString>& tableId, const std::optional<QString>& nameAr,
                 const std::optional<QString>& nameEn);
  // The names noted for the table; none when it was never noted.
  std::optional<LanTableNames> tableNames(const QString& tableId) const;

  static constexpr int kMaxSyncedIds = 2000;
  // A sale kept offline has gone up: its tickets are that back-end order's
  // from now on. Blank ids are ignored; memory only, a map past its cap
  // starts again empty.
  void noteSynced(const QString& clientOrderId, const QString& serverOrderId);
  // The back-end id noted for a client order id; none before its upload.
  std::optional<QString> serverOrderId(const QString& clientOrderId) const;

 private:
  QHash<QString, LanTableNames> tableNames_;
  QHash<QString, QString> syncedIds_;
};

}  // namespace vel
