# SPDX-License-Identifier: GPL-3.0-or-later
# The start screen's own small faces (src/platform/ownfaces.*): cut at build time out of the
# system's Kai and Song faces by tools/make_font_subset.py (fontTools, Debian's
# python3-fonttools). They hold only the characters of the start screen's fixed captions, so
# its first paint opens no multi-megabyte font file for them.
#
# They are files beside the program (fonts/ in the build folder, share/zentaro/fonts once
# installed), not resources inside it: the Kai face's licence (Arphic Public License) does
# not mix with the program's GPL, the two may only be shipped side by side.
#
# Without fontTools or without a source face the program is built without that face and
# keeps drawing the captions from the system face (the configure step says so).
#
# Included once from the top CMakeLists.txt after the target named here is defined.
set(ZENTARO_OWN_FACES_TARGET zentaro_ui)

# Debian's interpreter first: the one that sees python3-fonttools (a python3 earlier on the
# PATH, from pyenv or a virtual environment, usually does not).
find_program(ZENTARO_FONTTOOLS_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ZENTARO_FONTTOOLS_PYTHON)
  find_program(ZENTARO_FONTTOOLS_PYTHON NAMES python3)
endif()
find_program(ZENTARO_FC_MATCH fc-match)

set(_own_faces_ok TRUE)
if(ZENTARO_FONTTOOLS_PYTHON)
  execute_process(COMMAND ${ZENTARO_FONTTOOLS_PYTHON} -c "import fontTools.subset"
                  RESULT_VARIABLE _fonttools_rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT _fonttools_rc EQUAL 0)
    set(_own_faces_ok FALSE)
  endif()
else()
  set(_own_faces_ok FALSE)
endif()
if(NOT _own_faces_ok OR NOT ZENTARO_FC_MATCH)
  message(WARNING "fontTools (python3-fonttools) or fc-match missing: the start screen's own "
                  "faces are not built; its captions are drawn from the system faces")
else()
  # Beside the program: the build puts zentaro at the top of the build folder.
  set(_own_faces_dir ${CMAKE_BINARY_DIR}/fonts)
  file(MAKE_DIRECTORY ${_own_faces_dir})
  set(_own_faces_files)

  # zentaro_own_face(<output file> <system family> <text file>)
  function(zentaro_own_face out family text)
    execute_process(COMMAND ${ZENTARO_FC_MATCH} -f "%{file}|%{index}|%{family[0]}" "${family}"
                    OUTPUT_VARIABLE match RESULT_VARIABLE rc)
    string(REPLACE "|" ";" match "${match}")
    list(LENGTH match fields)
    if(NOT rc EQUAL 0 OR NOT fields EQUAL 3)
      message(WARNING "fc-match failed for ${family}: ${out} is not built")
      return()
    endif()
    list(GET match 0 source)
    list(GET match 1 index)
    list(GET match 2 found)
    if(NOT found STREQUAL family)
      message(WARNING "${family} is not installed (fontconfig offers ${found}): ${out} is not built")
      return()
    endif()
    # The family name inside the file: the output's name, "start-kai" → "Zentaro Start Kai".
    get_filename_component(stem ${out} NAME_WE)
    string(REPLACE "-" ";" words "${stem}")
    set(own "Zentaro")
    foreach(w ${words})
      string(SUBSTRING "${w}" 0 1 first)
      string(SUBSTRING "${w}" 1 -1 rest)
      string(TOUPPER "${first}" first)
      string(APPEND own " ${first}${rest}")
    endforeach()
    add_custom_command(
      OUTPUT ${_own_faces_dir}/${out}
      COMMAND ${ZENTARO_FONTTOOLS_PYTHON} ${CMAKE_SOURCE_DIR}/tools/make_font_subset.py
              ${source} ${index} "${own}" ${CMAKE_SOURCE_DIR}/${text} ${_own_faces_dir}/${out}
      DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_font_subset.py ${CMAKE_SOURCE_DIR}/${text} ${source}
      COMMENT "Cutting ${own} out of ${family}"
      VERBATIM)
    set(_own_faces_files ${_own_faces_files} ${_own_faces_dir}/${out} PARENT_SCOPE)
  endfunction()

  zentaro_own_face(start-kai.ttf "AR PL UKai CN" src/platform/ownfaces_kai.txt)
  zentaro_own_face(start-song.otf "Noto Serif CJK SC" src/platform/ownfaces_song.txt)

  if(_own_faces_files)
    add_custom_target(zentaro_own_faces ALL DEPENDS ${_own_faces_files})
    add_dependencies(${ZENTARO_OWN_FACES_TARGET} zentaro_own_faces)
    include(GNUInstallDirs)
    install(FILES ${_own_faces_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/zentaro/fonts
            PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    # Tests load the faces from here (they run from tests/, not beside the program).
    target_compile_definitions(${ZENTARO_OWN_FACES_TARGET} INTERFACE
      ZENTARO_OWN_FACES_DIR="${_own_faces_dir}")
  endif()
endif()

# Fonts opened before the start screen's first paint, with the system faces and with the
# own ones, and the two screens compared pixel for pixel (tools/startscreen_fonts.sh).
add_executable(startscreen_probe tools/startscreen_probe.cpp)
target_link_libraries(startscreen_probe PRIVATE ${ZENTARO_OWN_FACES_TARGET})
