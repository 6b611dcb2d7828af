#pragma once
// Reads the availability screen's lists from the back end and sorts the
// outcome of a change. Never throws: a failed load says whether the link was
// the cause.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

#include "features/stop_list/data/stock_records.h"
#include "features/stop_list/data/stop_list_remote.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct StockRowsLoad {
  std::optional<std::vector<StockRow>> rows;  // none when the load failed
  bool networkError = false;                  // the failure was the link
};

// How the back end took one change.
enum class ChangeOutcome {
  accepted,
  connectivity,  // no answer: the link is down or timed out
  transient,     // an answer that asks to come back later: 5xx, 408, 429
  refused,       // any other refusal
};

class StopListRepository {
 public:
  static constexpr int kPerPage = 50;
  static constexpr int kMaxPages = 40;

  explicit StopListRepository(std::shared_ptr<StopListRemote> remote);

  // Every product page for the search (one after the other, at most 40) and
  // the stop list, fetched at the same time, as rows in page order.
  QCoro::Task<StockRowsLoad> loadRows(QString search, std::optional<QString> categoryId);
  // The category objects; nothing when the load failed.
  QCoro::Task<std::optional<std::vector<nlohmann::ordered_json>>> loadCategories();
  QCoro::Task<HttpResult> sendState(QString kind, QString id, QString stateWord);

  // Connection error and the three time-outs; an answered status is not.
  static bool isNetworkError(const HttpResult& result);
  static ChangeOutcome outcomeOf(const HttpResult& result);
  // The refusal's text for the cashier: the back end's "message" when it
  // sent one, else the client's, else "error".
  static QString refusalText(const HttpResult& result);

  StopListRemote& remote() { return *remote_; }

 private:
  QCoro::Task<std::optional<std::vector<nlohmann::ordered_json>>> loadAllProductPages(
      QString search, std::optional<QString> categoryId, bool* networkError);

  std::shared_ptr<StopListRemote> remote_;
};

}  // namespace vel
