#pragma once
// The sign-in tests' set-up with the PIN routes as well, for the whole road
// from sign-in to the main screen.
#include "../signin/signin_fixture.h"

namespace flow_test {

class SignInFixture : public signin_test::SignInFixture {
 protected:
  void installRoutes() override { vtest::installAuthRoutes(backend); }
};

}  // namespace flow_test
