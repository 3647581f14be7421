set(DATACHECK_SOURCES
  tools/dataCheck/dataCheck.cpp
)
