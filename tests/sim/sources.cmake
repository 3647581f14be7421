set(SIM_TESTS
  tests/sim/simFlowTest.cpp
)
