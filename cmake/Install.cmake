# `make install` (cmake --install): the program, its desktop entry, its icon in the icon theme's
# sizes and its AppStream metadata, under CMAKE_INSTALL_PREFIX (DESTDIR honoured for packagers).
# The only file the game reads at run time is the system's DejaVu font (fonts-dejavu-core).
include(GNUInstallDirs)

install(TARGETS orbit-garden RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ORBIT_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ORBIT_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon is painted by the game itself, from its own art.
set(ORBIT_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(ORBIT_ICON_STAMP ${ORBIT_ICON_DIR}/hicolor/512x512/apps/${ORBIT_APP_ID}.png)
# Painted afresh each time, so an icon of an earlier name is never installed with them.
add_custom_command(OUTPUT ${ORBIT_ICON_STAMP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ORBIT_ICON_DIR}/hicolor
    COMMAND ${CMAKE_COMMAND} -E env ORBIT_QUIET_LOG=1 $<TARGET_FILE:orbit-garden>
        --write-icons ${ORBIT_ICON_DIR}
    DEPENDS orbit-garden
    COMMENT "Painting the icon in every size")
add_custom_target(orbit-icons ALL DEPENDS ${ORBIT_ICON_STAMP})
install(DIRECTORY ${ORBIT_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

if(ORBIT_BUILD_TESTS)
    # Installed into a private DESTDIR: every file in its place, and the installed program runs.
    add_test(NAME install.layout
        COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/install_test.sh ${PROJECT_BINARY_DIR}
            ${CMAKE_CURRENT_BINARY_DIR}/install-test ${ORBIT_APP_ID})
    set_tests_properties(install.layout PROPERTIES
        ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ORBIT_QUIET_LOG=1")
endif()
