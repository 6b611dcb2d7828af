/*
 * Keeps the whole queue as one JSON array in a single preference. Every change except clear()
 * reads the full list, edits the copy and writes it back, so elements that read() skipped are gone
 * after the next write.
 */
#include "features/stop_list/data/pending_ops_queue.h"

#include <algorithm>

#include "core/helpers/cache_helper.h"

namespace vel {

std::vector<PendingOp> PendingOpsQueue::read(const CacheHelper& prefs) {
  std::vector<PendingOp> out;
  const QString text = prefs.getDataString(QString::fromLatin1(kKey)).value_or(QString());
  if (text.trimmed().isEmpty()) return out;
  // With exceptions turned off, broken JSON comes back as a discarded value, which then counts as
  // an empty queue.
  const auto doc = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) return out;
  for (const auto& element : doc)
    if (auto op = PendingOp::fromJson(element)) out.push_back(std::move(*op));
  return out;
}

void PendingOpsQueue::write(CacheHelper& prefs, const std::vector<PendingOp>& ops) {
  nlohmann::ordered_json arr = nlohmann::ordered_json::array();
  for (const PendingOp& op : ops) arr.push_back(op.toJson());
  prefs.putString(QString::fromLatin1(kKey), QString::fromStdString(arr.dump()));
}

void PendingOpsQueue::enqueue(CacheHelper& prefs, const PendingOp& op) {
  auto ops = read(prefs);
  // State and account are not compared: "stopped" followed by "available" for one product leaves
  // only "available".
  std::erase_if(ops, [&](const PendingOp& o) { return o.sameTarget(op); });
  ops.push_back(op);
  write(prefs, ops);
}

bool PendingOpsQueue::removeIfSame(CacheHelper& prefs, const PendingOp& op) {
  auto ops = read(prefs);
  const auto before = ops.size();
  std::erase(ops, op);
  if (ops.size() == before) return false;
  write(prefs, ops);
  return true;
}

void PendingOpsQueue::requeueIfSame(CacheHelper& prefs, const PendingOp& op) {
  // When a newer change has replaced `op`, nothing is removed and so the old one is not put back.
  if (removeIfSame(prefs, op)) enqueue(prefs, op);
}

void PendingOpsQueue::clear(CacheHelper& prefs) { prefs.removeData(QString::fromLatin1(kKey)); }

}  // namespace vel
