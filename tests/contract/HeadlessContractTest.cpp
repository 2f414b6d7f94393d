// The widget-set contract on the headless widget set.
#include "contract/WidgetSetContract.h"
#include "headless/HeadlessTest.h"

#include <gtest/gtest.h>

namespace {

// Layout is done at once, so there is nothing to wait for.
struct THeadlessDesk : THeadlessEnvironment {
  template <class P>
  bool PumpUntil(P Done) {
    return Done();
  }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Headless, WidgetSetContract, THeadlessDesk);
