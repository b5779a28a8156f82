# kapro_library(NAME SOURCES... [LINKS ...]): the static PIC library of one folder.
function(kapro_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
endfunction()

# kapro_test(NAME SOURCES... LINKS ... [SHARDS N]): a GoogleTest program registered with CTest.
# Tests run offscreen, in the companies' time zone, find their fixtures through
# KAPRO_SOURCE_DIR and hash passwords with few iterations (tests/test_environment.cpp sets the
# variables in the program itself: a list of variables reaches no test that CTest discovers).
# Each test is one CTest test, unless
# KAPRO_TEST_PROGRAMS registers each program whole, its tests shuffled, as one CTest test
# (scripts/test does so in one build, to find tests that depend on the order of others); a
# long program is registered as N such tests instead, NAME/1 to NAME/N, each running one
# share of its tests (GoogleTest's shards), so none nears the run's time limit and the
# shares run side by side.
option(KAPRO_TEST_PROGRAMS "Register each test program whole, its tests shuffled" OFF)
function(kapro_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/test_environment.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE KAPRO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  set_target_properties(${name} PROPERTIES KAPRO_SHARDS ${ARG_SHARDS})
  if(KAPRO_TEST_PROGRAMS)
    kapro_add_program_tests(${name} ${name} "*" "")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
include(GoogleTest)

# kapro_add_program_tests(PROGRAM TEST FILTER ENVIRONMENT): registers PROGRAM whole under the
# name TEST (or in its shards, TEST/1...), its tests shuffled, those FILTER names, with the
# variables of ENVIRONMENT (a list).
function(kapro_add_program_tests program test filter environment)
  get_target_property(shards ${program} KAPRO_SHARDS)
  if(shards EQUAL 1)
    add_test(NAME ${test} COMMAND ${program} --gtest_shuffle --gtest_filter=${filter})
    if(environment)
      set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}")
    endif()
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    add_test(NAME ${test}/${number} COMMAND ${program} --gtest_shuffle --gtest_filter=${filter})
    set(variables ${environment} GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${index})
    set_tests_properties(${test}/${number} PROPERTIES ENVIRONMENT "${variables}")
  endforeach()
endfunction()

# kapro_server_test(NAME [EXCLUDE FILTER]): runs the test program NAME a second time on the
# PostgreSQL server that KAPRO_TEST_PG names when the tests run (scripts/pg-cluster starts one),
# its tests named "server:..."; EXCLUDE is a gtest filter of the tests left to SQLite (each with
# its reason beside the call). Registered when KAPRO_TEST_SERVER is on (scripts/test turns it
# on), never in a sanitizer build: the server cannot load an instrumented module.
option(KAPRO_TEST_SERVER "Run the database tests on a PostgreSQL server too (KAPRO_TEST_PG)" OFF)
function(kapro_server_test name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "" ${ARGN})
  if(NOT KAPRO_TEST_SERVER OR KAPRO_SANITIZE)
    return()
  endif()
  set(filter "*")
  if(ARG_EXCLUDE)
    set(filter "-${ARG_EXCLUDE}")
  endif()
  if(KAPRO_TEST_PROGRAMS)
    kapro_add_program_tests(${name} server:${name} "${filter}" "KAPRO_TEST_ON_SERVER=1")
  else()
    gtest_discover_tests(${name} TEST_PREFIX "server:" TEST_FILTER "${filter}"
                         PROPERTIES ENVIRONMENT "KAPRO_TEST_ON_SERVER=1" DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# kapro_shared_library(NAME EXPORTS TABLE... SOURCES... LINKS ...): a plug-in library in bin/ whose
# dynamic symbols are exactly the names of its export tables (each TABLE file is also compiled): a
# linker version script made from the table at build time leaves everything else local, the
# folder libraries' code included (-Bsymbolic keeps the library's calls inside it). Linked with
# lld: GNU ld keeps a symbol that a needed library also defines (libqpdf's copy of a libstdc++
# table) in the dynamic symbol table, as a local entry, whatever the version script says.
function(kapro_shared_library name)
  cmake_parse_arguments(ARG "" "" "EXPORTS;SOURCES;LINKS" ${ARGN})
  list(TRANSFORM ARG_EXPORTS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE tables)
  list(JOIN tables "|" table)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  add_custom_command(OUTPUT ${script}
    COMMAND ${CMAKE_COMMAND} -DTABLE=${table} -DOUTPUT=${script}
            -P ${PROJECT_SOURCE_DIR}/cmake/VersionScript.cmake
    DEPENDS ${tables} ${PROJECT_SOURCE_DIR}/cmake/VersionScript.cmake
    COMMENT "Version script of ${name} from its export tables" VERBATIM)
  add_library(${name} SHARED ${ARG_EXPORTS} ${ARG_SOURCES} ${script})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  target_link_options(${name} PRIVATE -fuse-ld=lld -Wl,-Bsymbolic -Wl,--exclude-libs,ALL
                      -Wl,--no-undefined -Wl,--version-script=${script})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
                        LINK_DEPENDS ${script})
endfunction()

# kapro_fuzz(NAME SOURCES... LINKS ...): a libFuzzer target (scripts/fuzz), built only by a clang
# configuration with KAPRO_FUZZ.
function(kapro_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  if(NOT KAPRO_FUZZ)
    return()
  endif()
  # The readers' own packages, whose targets are seen only where they are looked up.
  find_package(pugixml REQUIRED)
  find_package(ZLIB REQUIRED)
  find_package(Qt6 REQUIRED COMPONENTS Core Widgets SerialPort)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(XMLSEC REQUIRED IMPORTED_TARGET xmlsec1-openssl)
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
endfunction()
