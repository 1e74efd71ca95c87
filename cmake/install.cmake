# Installing the suite (GNUInstallDirs) and packaging it as a .deb (CPack).
#
# The programs go to bin/, the manual, the demo and the sample systemd unit to
# share/zpm/ (the directory compiled in as ZPM_SHARE_DIR), the manual pages to
# share/man/man1. Programs built on other branches are installed once they exist.

# Installing and packaging take the programs as built; they never start a build of
# their own (the tests package the build they run in).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(zpm_programs zpmgr linemark semafore zpminit)
foreach(optional zpmcfg zpmnlc)
  if(TARGET ${optional})
    list(APPEND zpm_programs ${optional})
  endif()
endforeach()
install(TARGETS ${zpm_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages are installed compressed, as Debian keeps them (-n: no time stamp, so
# the same page gives the same file).
set(zpm_man_pages)
foreach(program ${zpm_programs})
  set(page ${PROJECT_SOURCE_DIR}/docs/man/${program}.1)
  if(EXISTS ${page})
    set(compressed ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${compressed}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                       COMMAND gzip -9nc ${page} > ${compressed}
                       DEPENDS ${page} VERBATIM)
    list(APPEND zpm_man_pages ${compressed})
  endif()
endforeach()
add_custom_target(zpm_man_pages ALL DEPENDS ${zpm_man_pages})
install(FILES ${zpm_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(zpm_share ${CMAKE_INSTALL_DATADIR}/zpm)
if(EXISTS ${PROJECT_SOURCE_DIR}/docs/ZPMGR.DOC)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/ZPMGR.DOC DESTINATION ${zpm_share})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zpmgr.service DESTINATION ${zpm_share})

# The demo: its installer and simulator, and a script that runs it on the installed
# programs.
if(TARGET zpmdemo)
  install(TARGETS zpmdemo RUNTIME DESTINATION ${zpm_share}/demo)
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/zpm-demo DESTINATION ${zpm_share}/demo)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/demo.md DESTINATION ${zpm_share}/demo)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/docs/install.md ${PROJECT_SOURCE_DIR}/docs/sysop-guide.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package installs under the same prefix the programs were built for, so that
# ZPM_SHARE_DIR names the directory the package fills; a distribution package is
# built with -DCMAKE_INSTALL_PREFIX=/usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zpm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ZPM maintainers <zpm@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Task manager for a multi-line FidoNet mail system")
set(CPACK_PACKAGE_DESCRIPTION "zpmgr watches the mailer and the tosser through their files \
and runs the tosser, the scanner, the nodelist compiler and the events of a weekly schedule. \
zpminit sets up an installation beside binkd and crashmail.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
# The libraries the programs link (ncursesw, libarchive, the C++ runtime) come from
# dpkg-shlibdeps; the peers are suggestions, tmux runs zpmgr under systemd.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tmux")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "binkd, crashmail")
include(CPack)
