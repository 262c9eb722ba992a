# SPDX-License-Identifier: GPL-3.0-or-later
# Holds the source tree to its layers. The folders of src/ are layers, in this order:
#   text, store, drill, results, platform, windows, app
# and a file includes the program's own headers ("<layer>/<file>.h") only from its own
# layer and the ones before it. The core (text, store, drill) links Qt Core alone, so it
# includes no header of another Qt module either. With LISTED (the build's source lists)
# every file under src/ must also be in a list.
#   cmake -DSOURCE_DIR=<tree> [-DLISTED=<files, relative to the tree>] -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.21)
set(layers text store drill results platform windows app)
set(core text store drill)
set(otherQtModules "Gui|Widgets|Sql|Multimedia|PrintSupport|TextToSpeech|Svg|Network")

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h")
list(SORT files)
set(problems "")
foreach(file IN LISTS files)
  string(REGEX MATCH "^src/([a-z_]+)/" _ "${file}")
  set(own "${CMAKE_MATCH_1}")
  list(FIND layers "${own}" ownRank)
  if(ownRank EQUAL -1)
    list(APPEND problems "${file} is in no layer")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/")
      set(used "${CMAKE_MATCH_1}")
      list(FIND layers "${used}" usedRank)
      if(usedRank GREATER ownRank)
        list(APPEND problems "${file} includes ${used}/, a layer above ${own}/")
      endif()
    elseif(own IN_LIST core AND line MATCHES "#[ \t]*include[ \t]*<Qt(${otherQtModules})[/>]")
      list(APPEND problems "${file} includes Qt${CMAKE_MATCH_1}, but the core links Qt Core only")
    endif()
  endforeach()
  if(DEFINED LISTED AND NOT file IN_LIST LISTED)
    list(APPEND problems "${file} is in no source list of the build")
  endif()
endforeach()

list(LENGTH files count)
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Files out of their layers:\n  ${text}")
endif()
message(STATUS "${count} files keep to their layers")
