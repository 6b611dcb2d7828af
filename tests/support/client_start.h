#pragma once
// The start of the fake back end with what a test adds to the usual one
// (vtest::startClientOn in test_support.h: the back end started, the test's
// own helper started with it as its base address).
#include <gtest/gtest.h>

namespace vel { class HttpHelper; }

namespace vtest {

class FakeBackend;

struct ClientStart {
  // Returns once the client knows the device id and the app version (the
  // headers every request carries).
  bool waitForIdentity = false;
};

::testing::AssertionResult startClientOn(FakeBackend& backend, vel::HttpHelper& http, ClientStart how);

}  // namespace vtest
