# SPDX-License-Identifier: GPL-3.0-or-later
# Install rules and the Debian package (tools/package.sh, or cpack -G DEB in the build folder).
#
#   bin/zentaro
#   share/zentaro/Data/                      the shipped data folder, copied to a user's own at the first start
#   share/applications/org.zentaro.Zentaro.desktop
#   share/metainfo/org.zentaro.Zentaro.metainfo.xml
#   share/icons/hicolor/scalable/apps/zentaro.svg, share/icons/hicolor/NxN/apps/zentaro.png
#   share/man/man1/zentaro.1.gz
#   share/doc/zentaro/copyright, changelog.gz
#
# The program finds the shipped data folder as ../share/zentaro/Data from its own folder,
# so an unpacked or relocated package works too.

set(ZENTARO_APP_ID org.zentaro.Zentaro)
set(ZENTARO_PACKAGE_MAINTAINER "The Zentaro developers <zentaro@example.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(_pkg_src ${CMAKE_SOURCE_DIR}/packaging)
set(_pkg_gen ${CMAKE_BINARY_DIR}/packaging)
set(_docdir ${CMAKE_INSTALL_DATADIR}/doc/zentaro)  # named after the package, not the project

# The changelog's newest entry must carry the version being packaged.
file(STRINGS ${_pkg_src}/changelog _changelog_head LIMIT_COUNT 1)
if(NOT _changelog_head MATCHES "^zentaro \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${_changelog_head}', "
                      "but the project's version is ${PROJECT_VERSION}: add an entry for it.")
endif()

set(_file_perms OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(_dir_perms OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS zentaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The key sound's output module, found as ../lib/zentaro from the program's folder.
install(TARGETS zentaro_sound LIBRARY DESTINATION lib/zentaro PERMISSIONS ${_file_perms})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zentaro/Data
        FILE_PERMISSIONS ${_file_perms} DIRECTORY_PERMISSIONS ${_dir_perms})
install(FILES ${_pkg_src}/${ZENTARO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        PERMISSIONS ${_file_perms})
install(FILES ${_pkg_src}/${ZENTARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        PERMISSIONS ${_file_perms})
install(FILES ${_pkg_src}/zentaro.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        PERMISSIONS ${_file_perms})
install(FILES ${_pkg_src}/copyright DESTINATION ${_docdir} PERMISSIONS ${_file_perms})

# Made in the build: the icon at the usual sizes, the compressed manual page and changelog
# (gzip -n leaves the time stamp out, so the package comes out the same every time).
set(_generated)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  foreach(size 16 22 24 32 48 64 128 256)
    set(_png ${_pkg_gen}/icons/${size}x${size}/zentaro.png)
    add_custom_command(OUTPUT ${_png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_pkg_gen}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${_png} ${_pkg_src}/zentaro.svg
      DEPENDS ${_pkg_src}/zentaro.svg VERBATIM)
    list(APPEND _generated ${_png})
    install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            PERMISSIONS ${_file_perms})
  endforeach()
else()
  message(WARNING "rsvg-convert (Debian: librsvg2-bin) not found: the package gets the SVG icon only.")
endif()
foreach(pair "zentaro.1:zentaro.1.gz" "changelog:changelog.gz")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 _in)
  list(GET pair 1 _out)
  add_custom_command(OUTPUT ${_pkg_gen}/${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_pkg_gen}
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${_pkg_src}/${_in} ${_pkg_gen}/${_out}
    DEPENDS ${_pkg_src}/${_in} VERBATIM)
  list(APPEND _generated ${_pkg_gen}/${_out})
endforeach()
add_custom_target(zentaro_package_files ALL DEPENDS ${_generated})
install(FILES ${_pkg_gen}/zentaro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 PERMISSIONS ${_file_perms})
install(FILES ${_pkg_gen}/changelog.gz DESTINATION ${_docdir} PERMISSIONS ${_file_perms})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zentaro developers")
set(CPACK_PACKAGE_CONTACT "${ZENTARO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mental arithmetic drills for primary school pupils")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Zentaro is a desktop drill program for primary-school mental arithmetic\n"
  "with a Chinese user interface. Teachers and parents keep grades and test\n"
  "papers; a pupil picks a grade, a paper and a time limit, answers one\n"
  "question at a time, is judged at once, and sees a summary and a review.\n"
  "\n"
  "Each user keeps their papers in a data folder of their own, made at the\n"
  "first start with sample papers. A data folder copied from another\n"
  "computer can be used as it is or imported.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${_dir_perms})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZENTARO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries come from dpkg-shlibdeps; the fonts the windows are drawn with do not.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-zenhei | fonts-wqy-microhei")
# Kaiti and Song faces for the titles and papers, the MP3 decoder of the key sound, a
# browser opener for the help page.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-noto-cjk, fonts-arphic-ukai, fonts-arphic-uming, fonts-wqy-zenhei, gstreamer1.0-plugins-good, xdg-utils")
include(CPack)
