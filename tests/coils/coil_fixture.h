#pragma once
// A calculation state with the coil geometry of the window's default
// entries, for the coil model's tests and for those of its texts.

#include <gtest/gtest.h>

#include <memory>

#include "coils/coils.h"
#include "common/state.h"
#include "tests/support/fixtures.h"

namespace tuner::test {

class CoilModel : public ::testing::Test {
  protected:
    CoilModel() : state_(std::make_unique<TCircuitState>()) { setDefaultGeometry(s()); }
    TCircuitState& s() { return *state_; }

    // Runs the coil model the way a calculation run does, up to the mutual inductances.
    void computeInductances() {
        computeSelfInductances(s());
        computeMutualInductances(s());
    }

  private:
    std::unique_ptr<TCircuitState> state_;  // too large for a comfortable stack frame
};

}  // namespace tuner::test
