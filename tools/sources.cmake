add_library(komorebi_sim STATIC tools/sim/simRun.cpp)
target_include_directories(komorebi_sim PUBLIC tools/sim)
target_compile_options(komorebi_sim PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi_sim PUBLIC komorebi_core)

add_executable(komorebi-sim tools/sim/main.cpp)
target_compile_options(komorebi-sim PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi-sim PRIVATE komorebi_sim)
