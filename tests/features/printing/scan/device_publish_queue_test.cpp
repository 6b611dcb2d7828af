// The publish queue's flushes on the fake clock (5 s after start, 2 s
// after the network returns, 120 s after a failure), its order and its
// compare-before-delete, over a publisher whose answers the test scripts.
#include <QCoroTask>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <functional>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/printing/scan/device_publish_queue.h"
#include "features/printing/scan/printer_settings_publish.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using QueueJson = nlohmann::ordered_json;

// Answers each publish with the next scripted result (saved when none is
// left) and notes what it was asked.
class ScriptedPublisher final : public ProfilePublisher {
 public:
  // Used from the front, one answer for each publish.
  std::deque<StationResult> answers;
  // The profile's name and whether it was a removal, in the order of the calls.
  std::vector<std::pair<QString, bool>> asked;
  // Runs inside a publish, before it answers.
  std::function<void()> during;
  QCoro::Task<StationResult> publish(PrinterProfile profile, bool remove) override
  {
    asked.emplace_back(profile.name, remove);
    // The hook is taken out before it runs, so it fires for one publish and not again for those
    // that follow, even if it starts one itself.
    if (during) std::exchange(during, nullptr)();
    StationResult r = StationResult::saved;
    if (!answers.empty()) {
      r = answers.front();
      answers.pop_front();
    }
    // Nothing is awaited in this body, so the answer does not depend on a timer or on the event
    // loop.
    co_return r;
  }
};

// A link the test switches.
class QueueLink final : public ConnectivitySource {
 public:
  bool start() override { return true; }
  std::optional<Status> status() const override { return status_; }
  void set(Status s)
  {
    // Stored before the signal goes out, so a slot that calls status() reads the new value.
    status_ = s;
    emit statusChanged(s);
  }

 private:
  // Starts connected, so a test that never touches the link runs online.
  Status status_ = Status::ethernet;
};

PrinterProfile queued(const char* id, const char* name)
{
  PrinterProfile p;
  p.id = QString::fromLatin1(id);
  p.name = QString::fromLatin1(name);
  p.host = QStringLiteral("127.0.0.1");
  return p;
}

// Joins the queue to a real network monitor whose link the test switches and to a scripted
// publisher. Time moves when the test advances the clock, but coroutines and network answers still
// need the event loop, hence the waits between the steps.
class DevicePublishQueueTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    prefs.initInMemory();
    // A flush sends nothing without a token, so the tests start signed in.
    prefs.putString(QStringLiteral("token"), QStringLiteral("t-1"));
    auto source = std::make_unique<QueueLink>();
    // The monitor takes ownership below and leaves the unique_ptr empty, so the plain pointer has
    // to be taken first. It is valid as long as the monitor keeps this source.
    link = source.get();
    net.setConnectivitySource(std::move(source));
    // The monitor's probes of the API are answered by the fake back end.
    ASSERT_TRUE(backend.start());
    net.setApiBaseUrl(backend.apiUrl());
  }
  // Gives null JSON when the preference is absent, and parses the raw text otherwise, so the tests
  // check what a restarted till would read.
  QueueJson stored() const
  {
    const auto raw = prefs.getDataString(DevicePublishQueue::kKey);
    return raw ? QueueJson::parse(raw->toStdString()) : QueueJson();
  }
  void settle(const PrinterProfile& p, bool remove, StationResult r)
  {
    vtest::resultOf([&] { return queue.settle(p, remove, r); });
  }
  // Lets a flush the clock started run to its end.
  void drained()
  {
    // An ASSERT in a helper returns from the helper and not from the test, so the expectations
    // after the call still run when this fails.
    ASSERT_TRUE(vtest::waitUntil([&] { return !queue.flushing(); }));
  }

  // The queue is not handed the clock, yet its timers follow it. Declared first, it is built
  // before the members below and destroyed after them.
  FakeClock clock;
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  NetStatus net{http};
  QueueLink* link = nullptr;
  ScriptedPublisher publisher;
  DevicePublishQueue queue{prefs, net, publisher};
};

TEST_F(DevicePublishQueueTest, AFailedPublishIsRetriedAfterTwoMinutesAndSentOnce)
{
  // No start() comes before this, so the failure itself has to set the retry going.
  settle(queued("p1", "Front"), false, StationResult::offline);
  settle(queued("p1", "Front again"), false, StationResult::failed);
  EXPECT_EQ(queue.pending(), QSet<QString>{QStringLiteral("p1")});
  EXPECT_EQ(stored().size(), 1u) << "one entry per profile, the latest";
  EXPECT_EQ(stored()["p1"]["profile"]["name"], "Front again");
  EXPECT_TRUE(queue.started()) << "a failure starts the queue";

  // 119 s is one second short of the retry, and the next second completes the 120.
  clock.advance(119'000);
  EXPECT_TRUE(publisher.asked.empty());
  clock.advance(1'000);
  drained();
  ASSERT_EQ(publisher.asked.size(), 1u);
  EXPECT_EQ(publisher.asked[0], std::make_pair(QStringLiteral("Front again"), false));
  EXPECT_TRUE(queue.pending().isEmpty());
  EXPECT_FALSE(prefs.getDataString(DevicePublishQueue::kKey)) << "an empty queue leaves no preference";
  EXPECT_FALSE(queue.flushScheduled());
  // Five more retry periods pass without a publish: a saved entry leaves no timer behind.
  clock.advance(600'000);
  EXPECT_EQ(publisher.asked.size(), 1u);

  // A later success of the same profile takes a waiting change away.
  settle(queued("p2", "Bar"), true, StationResult::offline);
  settle(queued("p2", "Bar"), true, StationResult::saved);
  EXPECT_TRUE(queue.pending().isEmpty());
}

TEST_F(DevicePublishQueueTest, StartFlushesAfterFiveSecondsAndTheNetworkAfterTwo)
{
  // Kept from an earlier run of the till.
  prefs.putString(DevicePublishQueue::kKey,
                  QString::fromStdString(QueueJson{{"p1", {{"remove", true}, {"profile", queued("p1", "Old").toJson()}}}}.dump()));
  // One scripted answer: the first publish is lost, and the second falls back to "saved".
  publisher.answers = {StationResult::offline};
  queue.start();
  EXPECT_EQ(queue.pending(), QSet<QString>{QStringLiteral("p1")});
  // One millisecond before the 5 s are over, nothing may have been sent.
  clock.advance(4'999);
  EXPECT_TRUE(publisher.asked.empty());
  clock.advance(1);
  drained();
  ASSERT_EQ(publisher.asked.size(), 1u);
  EXPECT_EQ(publisher.asked[0], std::make_pair(QStringLiteral("Old"), true));
  EXPECT_EQ(queue.pending(), QSet<QString>{QStringLiteral("p1")}) << "offline keeps it";

  // The link drops and comes back: a flush 2 s later.
  link->set(ConnectivitySource::Status::none);
  // The monitor learns of the switch through the event loop. The drop must be seen before the link
  // returns, or there would be no change from offline to online to react to.
  ASSERT_TRUE(vtest::waitUntil([&] { return !net.isOnline(); }));
  link->set(ConnectivitySource::Status::wifi);
  ASSERT_TRUE(vtest::waitUntil([&] { return net.isOnline(); }));
  // No more than 2 s have passed on the clock since the link came back, far less than the 120 s
  // retry, so this second publish comes from the network's return.
  clock.advance(2'000);
  drained();
  EXPECT_EQ(publisher.asked.size(), 2u);
  EXPECT_TRUE(queue.pending().isEmpty());
}

TEST_F(DevicePublishQueueTest, AFlushGoesInKeyOrderStopsAtALostAnswerAndDropsARefusal)
{
  // Entries a to f cover a good profile, two broken entries and a "remove" given as text; they are
  // walked in key order.
  QueueJson waiting{{"a", {{"remove", false}, {"profile", queued("a", "A").toJson()}}},
                    {"b", {{"remove", false}, {"profile", "not an object"}}},
                    {"c", 17},
                    {"d", {{"remove", "yes"}, {"profile", queued("d", "D").toJson()}}},
                    {"e", {{"remove", false}, {"profile", queued("e", "E").toJson()}}},
                    {"f", {{"remove", false}, {"profile", queued("f", "F").toJson()}}}};
  prefs.putString(DevicePublishQueue::kKey, QString::fromStdString(waiting.dump()));
  queue.start();
  // These go to a, d and e, because b and c never reach the publisher. "denied" and "tooMany" are
  // final and drop their entry, while "failed" keeps e and ends the flush before f.
  publisher.answers = {StationResult::denied, StationResult::tooMany, StationResult::failed};
  // Flushed directly, without moving the clock, so the flush that start() planned has not fired
  // yet.
  vtest::resultOf([&] { return queue.flush(); });
  // a refused, b and c without a profile dropped unasked, d refused (a
  // "remove" that is not true is no removal), e failed: e and f stay.
  ASSERT_EQ(publisher.asked.size(), 3u);
  EXPECT_EQ(publisher.asked[1], std::make_pair(QStringLiteral("D"), false));
  EXPECT_EQ(queue.pendingList(), (QStringList{QStringLiteral("e"), QStringLiteral("f")}));
  EXPECT_TRUE(queue.flushScheduled());
  clock.advance(DevicePublishQueue::kRetryDelayMs - 1);
  // This advance also passes the 5 s mark of start(), so the count of 3 shows that the early flush
  // no longer comes on top of the retry.
  EXPECT_EQ(publisher.asked.size(), 3u);
  clock.advance(1);
  drained();
  // Three before plus e and f, both answered with the default "saved".
  EXPECT_EQ(publisher.asked.size(), 5u) << "the retry two minutes later sends what stayed";
  EXPECT_TRUE(queue.pending().isEmpty());
}

TEST_F(DevicePublishQueueTest, AChangeQueuedDuringItsPublishStaysForTheNextFlush)
{
  settle(queued("p1", "First"), false, StationResult::failed);
  // Puts a newer change under the same key while the older one is being sent. The older publish
  // then answers "saved", and the queue must compare the stored entry with what it sent before
  // deleting it.
  publisher.during = [&] { settle(queued("p1", "Second"), false, StationResult::failed); };
  vtest::resultOf([&] { return queue.flush(); });
  ASSERT_EQ(publisher.asked.size(), 1u);
  EXPECT_EQ(publisher.asked[0].first, QStringLiteral("First"));
  EXPECT_EQ(stored()["p1"]["profile"]["name"], "Second") << "the newer change is not deleted with the older";
  // Nothing changes during this flush, so the entry matches what was sent and goes.
  vtest::resultOf([&] { return queue.flush(); });
  EXPECT_EQ(publisher.asked.back().first, QStringLiteral("Second"));
  EXPECT_TRUE(queue.pending().isEmpty());
}

TEST_F(DevicePublishQueueTest, NobodySignedInOrABrokenPreferenceSendsNothing)
{
  settle(queued("p1", "Front"), false, StationResult::offline);
  prefs.removeData(QStringLiteral("token"));
  // The retry does fire, finds no token and ends. The entry stays for a later flush.
  clock.advance(DevicePublishQueue::kRetryDelayMs);
  drained();
  EXPECT_TRUE(publisher.asked.empty());
  EXPECT_FALSE(queue.flushScheduled()) << "nothing is rescheduled without a token";
  EXPECT_EQ(queue.pending(), QSet<QString>{QStringLiteral("p1")});

  // The token is back, so the broken preference alone is what stops this flush.
  prefs.putString(QStringLiteral("token"), QStringLiteral("t-1"));
  prefs.putString(DevicePublishQueue::kKey, QStringLiteral("[not json"));
  vtest::resultOf([&] { return queue.flush(); });
  EXPECT_TRUE(publisher.asked.empty());
}

TEST(PrinterSettingsMergeRules, QueuesMatchByStationAndAMissingPortIsTheRawOne)
{
  PrinterProfile queue;
  queue.id = QStringLiteral("w1");
  queue.transport = PrinterTransport::system;
  // For a system printer the host holds the queue's name. The entries below spell it in other
  // cases and have another id, so a match rests on name and station.
  queue.host = QStringLiteral("Kitchen");
  queue.role = PrinterRole::kitchen;
  queue.stationId = QStringLiteral("till-a");
  // The size tells the outcome: 1 means the entry was replaced, 2 that the profile was added
  // beside it. A merge without a body counts 0, which no expectation accepts.
  const auto sizeAfter = [](const QueueJson& profiles, const PrinterProfile& p) {
    const auto m = PrinterSettingsPublisher::merge(QueueJson{{"profiles", profiles}}, p, false);
    return m.body ? (*m.body)["profiles"].size() : 0u;
  };
  const QueueJson otherTill{{"id", "s1"}, {"transport", "system"}, {"host", "KITCHEN"}, {"station_id", "till-b"}};
  const QueueJson sameTill{{"id", "s1"}, {"transport", "system"}, {"host", "KITCHEN"}, {"station_id", "till-a"}};
  const QueueJson noStation{{"id", "s1"}, {"transport", "system"}, {"host", "kitchen"}};
  EXPECT_EQ(sizeAfter(QueueJson::array({otherTill}), queue), 2u) << "the same queue name on another till";
  EXPECT_EQ(sizeAfter(QueueJson::array({sameTill}), queue), 1u);
  PrinterProfile unstationed = queue;
  unstationed.stationId.reset();
  EXPECT_EQ(sizeAfter(QueueJson::array({noStation}), unstationed), 1u) << "two absent station ids are equal";

  // Transport and port keep the profile's defaults, and these match the entry whose port is
  // missing. With 9101 the same address is another printer and the list grows to 2.
  PrinterProfile lan;
  lan.id = QStringLiteral("l1");
  lan.host = QStringLiteral("127.0.0.1");
  const QueueJson portless{{"id", "s2"}, {"transport", "network"}, {"host", "127.0.0.1"}};
  EXPECT_EQ(sizeAfter(QueueJson::array({portless}), lan), 1u) << "no port is 9100";
  lan.port = 9101;
  EXPECT_EQ(sizeAfter(QueueJson::array({portless}), lan), 2u);

  // A branch list that is no list: the profile alone, and the first receipt
  // printer becomes the default.
  lan.role = PrinterRole::receipt;
  // The text "none" is treated as an empty list, and an empty default id as no default, so l1
  // fills both.
  const auto m = PrinterSettingsPublisher::merge(QueueJson{{"profiles", "none"}, {"default_profile_id", ""}}, lan, false);
  ASSERT_TRUE(m.body);
  EXPECT_EQ((*m.body)["profiles"].size(), 1u);
  EXPECT_EQ((*m.body)["default_profile_id"], "l1");
  std::vector<std::string> keys;
  for (auto it = m.body->begin(); it != m.body->end(); ++it) keys.push_back(it.key());
  // The JSON type keeps insertion order, so this checks that no key was added and that the two
  // kept their places.
  EXPECT_EQ(keys, (std::vector<std::string>{"profiles", "default_profile_id"}));
}

}  // namespace
}  // namespace vel
