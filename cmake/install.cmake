# Installing the programs as a desktop application, and the Debian package built from that
# install. Linux only: the Windows build is a folder of its own.
include(GNUInstallDirs)

install(TARGETS yanzhou-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET yanzhou)
  install(TARGETS yanzhou RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES packaging/yanzhou.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(packaging/cn.yanzhou.yanzhou.metainfo.xml.in
                 packaging/cn.yanzhou.yanzhou.metainfo.xml @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/cn.yanzhou.yanzhou.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES assets/icon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps
          RENAME yanzhou.png)
  # Where the program finds its splash picture when the current folder has none.
  install(FILES picture/hy.bmp DESTINATION ${CMAKE_INSTALL_DATADIR}/yanzhou/picture)
endif()

# Manual pages and the changelog are installed compressed, as Debian wants them; gzip -n keeps
# the files the same from build to build. The manual pages carry the project's version.
configure_file(packaging/yanzhou-cli.1.in packaging/yanzhou-cli.1 @ONLY)
configure_file(packaging/yanzhou.1.in packaging/yanzhou.1 @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
set(_compressed)
foreach(source ${CMAKE_CURRENT_BINARY_DIR}/packaging/yanzhou-cli.1
               ${CMAKE_CURRENT_BINARY_DIR}/packaging/yanzhou.1
               ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog)
  get_filename_component(_name ${source} NAME)
  set(_output ${CMAKE_CURRENT_BINARY_DIR}/packaging/${_name}.gz)
  add_custom_command(
    OUTPUT ${_output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${_output}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND _compressed ${_output})
endforeach()
add_custom_target(yanzhou_packaging_files ALL DEPENDS ${_compressed})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/yanzhou-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET yanzhou)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/yanzhou.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES packaging/copyright ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB: the package installs where this build was configured to install (configure
# with -DCMAKE_INSTALL_PREFIX=/usr for a package), so the data folder compiled into the
# program is the one the package fills. Its dependencies come from the libraries the
# programs link, through dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME yanzhou)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chinese text encryption tool with a desktop window")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "yanzhou maintainers <yanzhou@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not libraries, so dpkg-shlibdeps cannot find them: the Chinese glyphs and Qt's own Chinese
# texts. The program runs without them, with empty boxes for the glyphs or English buttons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n")
# The summary is the synopsis; CPack indents this text below it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "砚舟加解密工具 turns a text of up to 100000 characters into a numbered
result folder of three record files, and turns such a folder back into
the text. The desktop program yanzhou has a Chinese interface; the
command-line companion yanzhou-cli does the same for scripts.

A result folder carries everything needed to decrypt it with this
program: it keeps a text from a casual reader, and is not cryptography.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
