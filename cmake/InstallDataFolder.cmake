# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the installed data folder beside the program, file by file, leaving every file
# that is already there alone: a rebuild must never overwrite the settings or papers a
# teacher has changed. The sample papers come only with a fresh data folder (no settings
# file yet), so a paper or grade the teacher deleted does not come back.
# Usage: cmake -DSRC=<repo>/Data -DDST=<program folder>/Data -P InstallDataFolder.cmake
set(fresh TRUE)
if(EXISTS "${DST}/self/Set.ini")
  set(fresh FALSE)
endif()
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*")
foreach(rel IN LISTS files)
  if(NOT fresh AND rel MATCHES "^ShiJuan/")
    continue()
  endif()
  if(NOT EXISTS "${DST}/${rel}")
    get_filename_component(dir "${DST}/${rel}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY "${SRC}/${rel}" DESTINATION "${dir}")
  endif()
endforeach()
