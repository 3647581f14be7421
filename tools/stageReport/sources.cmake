# SPDX-License-Identifier: MIT
# The stage report: when a replay's clicks are due, on the rules alone.
add_executable(komorebi-stage-report tools/stageReport/stageReport.cpp)
target_compile_options(komorebi-stage-report PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi-stage-report PRIVATE komorebi_sim)
