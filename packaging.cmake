# Packages, made with cpack from the build tree.
set(CPACK_PACKAGE_NAME unicode-examples)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Some Unicode Examples")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Text in many scripts and symbol blocks in ordinary controls")
set(CPACK_PACKAGE_CONTACT "Some Unicode Examples team <team@unicodeexamples.org>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY unicode-examples)
set(CPACK_STRIP_FILES ON)

if(WIN32)
    # `cpack -G ZIP` and `cpack -G NSIS`: the program with its licence, as a ZIP archive and as
    # an installer that adds a Start-menu entry. The runtimes linked into the executable bring
    # their notices, as Debian's MinGW-w64 packages state them.
    set(notices ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
    file(READ /usr/share/doc/gcc-mingw-w64-base/copyright gcc_notices)
    file(READ /usr/share/doc/mingw-w64-common/copyright mingw_notices)
    file(WRITE ${notices} "GCC runtime libraries (libgcc, libstdc++, libssp)\n\n${gcc_notices}"
        "\n\nMinGW-w64 runtime and winpthreads\n\n${mingw_notices}")
    install(FILES resources/windows/LICENSE.txt ${notices} DESTINATION .)
    set(CPACK_GENERATOR ZIP NSIS)
    set(CPACK_SYSTEM_NAME win64)
    set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/resources/windows/LICENSE.txt)
    set(CPACK_PACKAGE_EXECUTABLES unicode-examples "Some Unicode Examples")
    set(CPACK_NSIS_DISPLAY_NAME "Some Unicode Examples")
    set(CPACK_NSIS_PACKAGE_NAME "Some Unicode Examples")
    set(CPACK_NSIS_DEFINES "Target amd64-unicode") # a 64-bit installer for a 64-bit program
    set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
    set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/icon/unicode-examples.ico)
    set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/icon/unicode-examples.ico)
    set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\unicode-examples.exe")
else()
    # `cpack -G DEB`: a Debian package whose dependencies are the shared libraries the
    # executable links (found by dpkg-shlibdeps) and the fonts it draws with.
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    # One package per Debian release, told apart as Debian does: 1.0.0.0~deb12, 1.0.0.0~deb13
    # (the later release's sorts after, so that upgrading the system upgrades the package).
    cmake_host_system_information(RESULT distribution QUERY DISTRIB_ID DISTRIB_VERSION_ID)
    list(GET distribution 0 distribution_id)
    list(GET distribution 1 distribution_version)
    if(distribution_id STREQUAL "debian" AND distribution_version)
        set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION}~deb${distribution_version})
    endif()
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji, fonts-dejavu-core")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland") # native Wayland windows
endif()
include(CPack)
