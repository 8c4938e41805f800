# The releases as packaging/changelog lists them, newest first. The project's version is
# written once, in the top-level project(); the changelog's newest entry must name it, and
# its date is the release date that the manual pages and the AppStream metadata carry.
#
# Sets YANZHOU_RELEASE_DATE (YYYY-MM-DD of the newest entry) and YANZHOU_RELEASES_XML (the
# <release> elements of every entry).
set(_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_changelog})
file(STRINGS ${_changelog} _lines ENCODING UTF-8)

set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(_versions)
set(_dates)
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^yanzhou \\(([^)]+)\\)")
    list(APPEND _versions ${CMAKE_MATCH_1})
  elseif(_line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    list(FIND _months ${CMAKE_MATCH_2} _month)
    math(EXPR _month "${_month} + 1")
    math(EXPR _day "${CMAKE_MATCH_1}")
    if(_month LESS 10)
      set(_month 0${_month})
    endif()
    if(_day LESS 10)
      set(_day 0${_day})
    endif()
    list(APPEND _dates ${CMAKE_MATCH_3}-${_month}-${_day})
  endif()
endforeach()

list(LENGTH _versions _count)
list(LENGTH _dates _dated)
if(_count EQUAL 0 OR NOT _count EQUAL _dated)
  message(FATAL_ERROR "${_changelog}: every entry needs its version line and its sign-off line")
endif()
list(GET _versions 0 _newest)
if(NOT _newest STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${_changelog}: the newest entry is ${_newest}, the project is "
                      "${PROJECT_VERSION}; add an entry for ${PROJECT_VERSION}")
endif()
list(GET _dates 0 YANZHOU_RELEASE_DATE)

set(YANZHOU_RELEASES_XML "")
math(EXPR _last "${_count} - 1")
foreach(_index RANGE ${_last})
  list(GET _versions ${_index} _version)
  list(GET _dates ${_index} _date)
  string(APPEND YANZHOU_RELEASES_XML
         "\n    <release version=\"${_version}\" date=\"${_date}\"/>")
endforeach()
