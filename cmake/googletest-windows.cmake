# GoogleTest for the Windows cross build, and how its test programs are registered.
#
# There is no GoogleTest package for the target, so Debian's source is built here with the
# cross compiler, under the names that find_package(GTest) gives (recent GoogleTest
# sources define them already).
set(YANZHOU_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source to build")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${YANZHOU_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# The test framework's own speed matters little; compiling it unoptimised and without debug
# information saves a good part of the Windows leg's build time.
target_compile_options(gtest PRIVATE -O0 -g0)
foreach(library gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${library})
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()

include(GoogleTest)

# Under Wine every process start costs a good part of a second, so asking a program for its
# list of tests and then running each test in a process of its own would cost more than the
# tests themselves. Here each test program is one ctest entry that runs all its tests in one
# process; GoogleTest's own output still names every test and every failure.
function(gtest_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_PRETTY_TYPES;NO_PRETTY_VALUES"
                        "TEST_PREFIX;TEST_SUFFIX;TEST_FILTER;WORKING_DIRECTORY;TEST_LIST;DISCOVERY_TIMEOUT;XML_OUTPUT_DIR;DISCOVERY_MODE"
                        "EXTRA_ARGS;PROPERTIES")
  set(name ${arg_TEST_PREFIX}${target}${arg_TEST_SUFFIX})
  set(command ${target} ${arg_EXTRA_ARGS})
  if(arg_TEST_FILTER)
    list(APPEND command --gtest_filter=${arg_TEST_FILTER})
  endif()
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  add_test(NAME ${name} COMMAND ${command} WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
  # A property's value that is a list (ENVIRONMENT "A=1;B=2") arrives here split into its
  # items; the items hold "=" and a property name never does, which puts them back together.
  set(property "")
  set(has_value FALSE)
  foreach(word IN LISTS arg_PROPERTIES)
    if(property STREQUAL "" OR (has_value AND NOT word MATCHES "="))
      set(property ${word})
      set(has_value FALSE)
    else()
      set_property(TEST ${name} APPEND PROPERTY ${property} "${word}")
      set(has_value TRUE)
    endif()
  endforeach()
  if(arg_TEST_LIST)
    set(${arg_TEST_LIST} ${name} PARENT_SCOPE)
  endif()
endfunction()
