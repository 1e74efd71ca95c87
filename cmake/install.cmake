# Installing the suite (GNUInstallDirs) and packaging it as a .deb (CPack).
#
# The programs go to bin/, the manual, the demo script and the sample systemd unit to
# share/zpm/ (the directory compiled in as ZPM_SHARE_DIR), the demo's program to
# libexec/zpm/, the manual pages to share/man/man1, the guides, the changelog and the
# copyright file to share/doc/zpm/. Programs built on other branches are installed once
# they exist.

# Installing and packaging take the programs as built; they never start a build of
# their own (scripts/package.sh builds the zpm_installed target first).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(zpm_programs zpmgr linemark semafore zpminit zpmbinkd)
foreach(optional zpmcfg zpmnlc zpmweb)
  if(TARGET ${optional})
    list(APPEND zpm_programs ${optional})
  endif()
endforeach()
install(TARGETS ${zpm_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages and the changelog are installed compressed, as Debian keeps them (-n:
# no time stamp, so the same text gives the same file).
function(zpm_compressed source output)
  get_filename_component(dir ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
                     COMMAND gzip -9nc ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
endfunction()

set(zpm_man_pages)
foreach(program ${zpm_programs})
  set(page ${PROJECT_SOURCE_DIR}/docs/man/${program}.1)
  if(EXISTS ${page})
    zpm_compressed(${page} ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
    list(APPEND zpm_man_pages ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
  endif()
endforeach()
set(zpm_changelog ${PROJECT_BINARY_DIR}/doc/changelog.gz)
zpm_compressed(${PROJECT_SOURCE_DIR}/packaging/changelog ${zpm_changelog})
add_custom_target(zpm_compressed_docs ALL DEPENDS ${zpm_man_pages} ${zpm_changelog})
install(FILES ${zpm_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(zpm_share ${CMAKE_INSTALL_DATADIR}/zpm)
if(EXISTS ${PROJECT_SOURCE_DIR}/docs/ZPMGR.DOC)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/ZPMGR.DOC DESTINATION ${zpm_share})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zpmgr.service ${PROJECT_SOURCE_DIR}/packaging/zpmweb.service
        DESTINATION ${zpm_share})

# The demo: its installer and simulator (a program of the package's own, so in
# libexec/zpm, where packaging/zpm-demo looks for it), and a script that runs it on
# the installed programs.
if(TARGET zpmdemo)
  install(TARGETS zpmdemo RUNTIME DESTINATION libexec/zpm)
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/zpm-demo DESTINATION ${zpm_share}/demo)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/demo.md DESTINATION ${zpm_share}/demo)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/docs/install.md ${PROJECT_SOURCE_DIR}/docs/sysop-guide.md
              ${PROJECT_SOURCE_DIR}/packaging/copyright ${zpm_changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# What the install rules take: scripts/package.sh builds only this.
set(zpm_installed_targets ${zpm_programs} zpm_compressed_docs)
if(TARGET zpmdemo)
  list(APPEND zpm_installed_targets zpmdemo)
endif()
add_custom_target(zpm_installed DEPENDS ${zpm_installed_targets})

# The package installs under the same prefix the programs were built for, so that
# ZPM_SHARE_DIR names the directory the package fills; a distribution package is
# built with -DCMAKE_INSTALL_PREFIX=/usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zpm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# No maintainer address has been published yet: a placeholder in the reserved .invalid
# domain (also in packaging/copyright and packaging/changelog).
set(CPACK_PACKAGE_CONTACT "ZPM maintainers <zpm@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Task manager for a multi-line FidoNet mail system")
# One line per description line, each under 80 characters (CPack indents them).
set(CPACK_PACKAGE_DESCRIPTION "zpmgr watches the mailer and the tosser through their files
and runs the tosser, the scanner, the nodelist compiler and the events of a
weekly schedule. zpminit sets up an installation beside binkd and crashmail.")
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
