# Install rules and the Debian package.
#
# An installed tree is recognised by the program itself: its executable in
# PREFIX/bin next to PREFIX/share/sendolin/vorlak.hlp (src/port/start_folder.h).
# Keep the help file's place here and there in step.
include(GNUInstallDirs)

set(SENDOLIN_APP_ID org.sendolin.Sendolin)
set(SENDOLIN_DATA_DIR ${CMAKE_INSTALL_DATADIR}/sendolin)
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)

foreach(program sendolin sendolin-tool sendolin-receiver-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/help/vorlak.hlp DESTINATION ${SENDOLIN_DATA_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${SENDOLIN_DATA_DIR}/examples)

if(SENDOLIN_UI)
  install(FILES ${packaging_dir}/desktop/${SENDOLIN_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging_dir}/desktop/${SENDOLIN_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${packaging_dir}/desktop/icons/${SENDOLIN_APP_ID}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${packaging_dir}/desktop/icons/${SENDOLIN_APP_ID}-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${SENDOLIN_APP_ID}.png)
  endforeach()
endif()

# Debian wants man pages and the changelog compressed, without a time stamp
# in the gzip header so that a rebuild gives the same bytes.
find_program(GZIP gzip REQUIRED)
set(packaged_dir ${PROJECT_BINARY_DIR}/packaged)
set(man_pages)
if(SENDOLIN_UI)
  list(APPEND man_pages sendolin sendolin-tool)
endif()
if(TARGET sendolin-receiver-sim)
  list(APPEND man_pages sendolin-receiver-sim)
endif()
configure_file(${packaging_dir}/debian/changelog.in ${packaged_dir}/changelog @ONLY)
set(compressed ${packaged_dir}/changelog.gz)
add_custom_command(OUTPUT ${packaged_dir}/changelog.gz
                   COMMAND ${GZIP} -9nkf ${packaged_dir}/changelog
                   DEPENDS ${packaging_dir}/debian/changelog.in ${packaged_dir}/changelog)
foreach(page ${man_pages})
  add_custom_command(OUTPUT ${packaged_dir}/${page}.1.gz
                     COMMAND ${GZIP} -9nc ${packaging_dir}/man/${page}.1 > ${packaged_dir}/${page}.1.gz
                     DEPENDS ${packaging_dir}/man/${page}.1)
  list(APPEND compressed ${packaged_dir}/${page}.1.gz)
  install(FILES ${packaged_dir}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
install(FILES ${packaged_dir}/changelog.gz ${packaging_dir}/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sendolin)

# scripts/package: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME sendolin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sendolin developers")
set(CPACK_PACKAGE_CONTACT "Sendolin developers <dev@sendolin.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the channel memory of satellite receivers")
# Lines of at most 80 characters, as Debian's policy has them.
set(CPACK_PACKAGE_DESCRIPTION
    "Loads the channel and settings memory of a satellite receiver from a file
or over a serial cable, shows and rearranges its satellites, transponders
and channels, imports DVB2000 and SatcoDX channel lists, and writes the
result back to a file or the receiver. Includes sendolin-tool for the
command line and sendolin-receiver-sim, a simulated receiver on a
pseudo-terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the programs link come from dpkg-shlibdeps; what they load at
# run time is named here: Qt's platform plugins, the narrow sans the windows
# are laid out for, and Qt's German texts for the standard dialogs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
