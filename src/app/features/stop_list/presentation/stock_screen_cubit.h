#pragma once
// The availability screen's state: the branch's products with their states,
// the category chips, the search, the changes in flight and the offline
// note. Loads that overlap apply only the newest; the search loads after a
// 350 ms pause in typing.
#include <QtCore/QSet>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/state/cubit.h"
#include "features/stop_list/data/stock_records.h"
#include "features/stop_list/data/stop_list_repository.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class ClockTimer;
class PendingOpsReplay;

struct StockCategory {
  QString id;
  QString name;
  QString nameAr;
  QString nameEn;
  bool operator==(const StockCategory&) const = default;
  static StockCategory fromJson(const nlohmann::ordered_json& j);
  QString label(bool arabic) const;
};

struct StockScreenState {
  QString search;
  bool loading = true;
  bool replaying = false;
  std::optional<QString> loadError;  // a translation key
  bool offlineNote = false;
  std::vector<StockCategory> categories;
  std::optional<QString> selectedCategory;
  std::vector<StockRow> rows;
  QSet<QString> expanded;
  QSet<QString> busy;  // "product:", "option:" or "route:" followed by the id
  bool picking = false;  // picking products for labels
  QSet<QString> picked;
  bool operator==(const StockScreenState&) const = default;

  bool unfiltered() const { return search.trimmed().isEmpty() && !selectedCategory; }
  std::vector<StockRow> visibleRows() const;
};

class StockScreenCubit : public Cubit<StockScreenState> {
  Q_OBJECT
 public:
  static constexpr qint64 kSearchPauseMs = 350;

  // `scope` names the signed-in account (changes are queued under it and
  // only its changes are replayed). The queue and the token are those of
  // `prefs`, which outlives the cubit.
  StockScreenCubit(CacheHelper& prefs, std::shared_ptr<StopListRemote> remote, std::function<OpScope()> scope,
                   QObject* parent = nullptr);
  // Keeps the unfiltered list in memory for the next opening.
  ~StockScreenCubit() override;

  // The store's rule for this screen: "can_manage_availability", else
  // "can_branch_busy_toggle" (both written at sign-in from the exact
  // permission names); no when neither is stored.
  static bool accessAllowed(const CacheHelper& prefs);
  static QString busyKey(const QString& kind, const QString& id);

  // Shows the list kept from the last visit of the same sign-in at once,
  // replays the queue, then loads the categories and the products.
  QCoro::Task<void> open();
  QCoro::Task<void> loadProducts();
  QCoro::Task<void> loadCategories();
  // Pull to refresh: the replay, then the products.
  QCoro::Task<void> refresh();
  QCoro::Task<void> replay();
  // The user picked a state for a product or option ("product"/"option").
  QCoro::Task<void> changeState(QString kind, QString id, ItemState state);

  // Sends a product to the kitchen or the counter ("kitchen"/"counter");
  // the route it has already sends nothing.
  QCoro::Task<void> changeRoute(QString productId, QString route);

  // Restarts the 350 ms pause; the products load when it ends.
  void setSearchText(const QString& text);
  // None is "All".
  void selectCategory(std::optional<QString> categoryId);
  void toggleExpanded(const QString& productId);
  // A barcode saved for a product elsewhere (the barcode sheet) shows on
  // its row at once.
  void setBarcodeLocally(const QString& productId, const QString& barcode);
  // Label-pick mode on or off, always with nothing picked.
  void togglePicking();
  void togglePick(const QString& productId);
  // Picks every visible row, or unpicks them all when all were picked.
  void pickAllVisible();
  // A connectivity change reported by the platform.
  void onConnectivityChanged();

  PendingOpsReplay* replayer() const { return replay_; }
  // The list kept between visits; for tests.
  static void forgetKeptList();

 signals:
  // A change the user made was refused; the text is ready to show.
  void changeRefused(const QString& message);
  // A queued change was refused on replay and dropped.
  void queuedChangeDropped(const QString& message);
  // A kitchen route was saved.
  void routeSaved();

 private:
  void applyLocally(const QString& kind, const QString& id, ItemState state);

  CacheHelper& prefs_;
  std::shared_ptr<StopListRemote> remote_;
  std::shared_ptr<StopListRepository> repo_;
  std::function<OpScope()> scope_;
  PendingOpsReplay* replay_ = nullptr;
  ClockTimer* searchTimer_ = nullptr;
  quint64 loadSeq_ = 0;
};

}  // namespace vel
