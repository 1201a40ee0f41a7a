# Packages, made with cpack from the build tree.
set(CPACK_PACKAGE_NAME unicode-examples)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Some Unicode Examples")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${APPLICATION_SUMMARY})
set(CPACK_PACKAGE_CONTACT "Some Unicode Examples team <team@unicodeexamples.org>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY unicode-examples)
set(CPACK_STRIP_FILES ON)

if(WIN32)
    # `cpack -G ZIP` and `cpack -G NSIS`: the program with its licence, as a ZIP archive and as
    # an installer (resources/windows/NSIS.template.in). The runtimes linked into the
    # executable bring their notices, as Debian's MinGW-w64 packages state them. Text files
    # have Windows' line ends.
    file(READ resources/windows/LICENSE.txt licence)
    file(READ /usr/share/doc/gcc-mingw-w64-base/copyright gcc_notices)
    file(READ /usr/share/doc/mingw-w64-common/copyright mingw_notices)
    string(CONCAT notices "GCC runtime libraries (libgcc, libstdc++, libssp)\n\n${gcc_notices}"
        "\n\nMinGW-w64 runtime and winpthreads\n\n${mingw_notices}")
    foreach(text IN ITEMS licence notices)
        string(REPLACE "\r\n" "\n" ${text} "${${text}}")
        string(REPLACE "\n" "\r\n" ${text} "${${text}}")
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/LICENSE.txt "${licence}")
    file(WRITE ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt "${notices}")
    install(FILES ${CMAKE_BINARY_DIR}/LICENSE.txt ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt
        DESTINATION .)
    set(CPACK_GENERATOR ZIP NSIS)
    set(CPACK_SYSTEM_NAME win64)
    set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt)
    set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/resources/windows) # NSIS.template.in
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY unicode-examples) # the same for every version
    set(CPACK_NSIS_DISPLAY_NAME "Some Unicode Examples")
    set(CPACK_NSIS_COPYRIGHT "Copyright (c) 2026 the Some Unicode Examples team")
    set(CPACK_NSIS_URL_INFO_ABOUT ${PROJECT_HOMEPAGE_URL})
    set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/icon/unicode-examples.ico)
    set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/icon/unicode-examples.ico)
else()
    # `cpack -G DEB`: a Debian package whose dependencies are the shared libraries the
    # executable links (found by dpkg-shlibdeps); the fonts that draw what DejaVu Sans lacks are
    # recommended, as Debian recommends fonts.
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_PACKAGE_DESCRIPTION ${APPLICATION_DESCRIPTION})
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
        "fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji, qt6-wayland")

    include(cmake/DebianVersion.cmake)
    debian_package_version(${PROJECT_VERSION} /etc/os-release
        /usr/share/distro-info/debian.csv DEB_VERSION DEB_DISTRIBUTION)
    set(CPACK_DEBIAN_PACKAGE_VERSION ${DEB_VERSION})

    # The changelog and the copyright, where every Debian package has them.
    execute_process(COMMAND date -R -u -d ${RELEASE_DATE} OUTPUT_VARIABLE DEB_CHANGELOG_DATE
        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    configure_file(resources/debian/changelog.in changelog @ONLY)
    execute_process(COMMAND gzip -9nc changelog OUTPUT_FILE changelog.gz
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR} COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${CMAKE_BINARY_DIR}/changelog.gz resources/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
include(CPack)
