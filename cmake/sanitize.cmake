# SPDX-License-Identifier: GPL-3.0-or-later
# Sanitizer and fuzzer builds (clang). ZENTARO_SANITIZE instruments everything with
# AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first report;
# ZENTARO_FUZZ adds coverage feedback for the libFuzzer targets in fuzz/.
if(ZENTARO_SANITIZE OR ZENTARO_FUZZ)
  set(ZENTARO_SANITIZER_FLAGS
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${ZENTARO_SANITIZER_FLAGS})
  add_link_options(${ZENTARO_SANITIZER_FLAGS})
endif()
if(ZENTARO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZENTARO_FUZZ needs clang (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
