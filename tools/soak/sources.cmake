# SPDX-License-Identifier: MIT
# komorebi-soak: a million frames of random input across every scene.
add_executable(komorebi-soak tools/soak/soak.cpp)
target_compile_options(komorebi-soak PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi-soak PRIVATE komorebi_sim)
