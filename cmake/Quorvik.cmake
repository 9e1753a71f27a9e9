# Shared build rules for every Quorvik target.

set(QUORVIK_WARNINGS -Wall -Wextra)
if(QUORVIK_WERROR)
  list(APPEND QUORVIK_WARNINGS -Werror)
  # GCC 12's -Wrestrict at -O3 reports overlapping copies inside
  # std::string's own operator+ and assign, where there are none (GCC bugs
  # 105329 and 105651, mended in GCC 13). It stays a warning there, so a
  # real one is still seen, but cannot stop the build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND QUORVIK_WARNINGS -Wno-error=restrict)
  endif()
endif()
if(QUORVIK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# quorvik_library(name SOURCES ... DEPS ... [PRIVATE_DEPS ...]): one static
# library per layer. DEPS are lent to the library's users (its headers
# include theirs); PRIVATE_DEPS only its own sources may include, so the
# layer check refuses a user that reaches them.
function(quorvik_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${QUORVIK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# quorvik_test(name SOURCES ... DEPS ... [QT]): one GoogleTest executable run
# by ctest. Every test runs with the connection guard on, so nothing a test
# does can reach beyond loopback.
function(quorvik_test name)
  if(NOT QUORVIK_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QUORVIK_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set(env "QUORVIK_LOOPBACK_ONLY=1")
  if(ARG_QT)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(QUORVIK_SANITIZE)
    list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
