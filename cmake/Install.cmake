# Every install rule of Quorvik, in one place; included after all targets
# are defined. `cmake --install <build> --prefix <dir> [--strip]` puts:
#   bin/            quorvik, quorvik-cli, quorvik-router-sim
#   share/man/man1/ their man pages
#   share/applications/, share/metainfo/   the desktop file and AppStream data of quorvik
#   share/icons/hicolor/   the icon, scalable and at 16, 24, 32, 48 and 128 px
# (the directories are GNUInstallDirs', so a packager can move them).

foreach(program quorvik quorvik-cli quorvik-router-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_BINARY_DIR}/resources/man/${program}.1
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()

# The desktop window's integration, only when it is built.
if(TARGET quorvik)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/${QUORVIK_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_BINARY_DIR}/resources/${QUORVIK_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icon.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME quorvik.svg)
  foreach(size 16 24 32 48 128)
    install(FILES ${PROJECT_BINARY_DIR}/resources/icons/${size}x${size}/quorvik.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()
