set(CONTENT_TESTS
  tests/content/dataCheckTest.cpp
)
