# `cpack -G DEB`: a Debian package whose dependencies are the shared libraries the executable
# links (found by dpkg-shlibdeps) and the fonts it draws with.
set(CPACK_PACKAGE_NAME unicode-examples)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Some Unicode Examples")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Text in many scripts and symbol blocks in ordinary controls")
set(CPACK_PACKAGE_CONTACT "Some Unicode Examples team <team@unicodeexamples.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland") # native Wayland windows
set(CPACK_PACKAGE_INSTALL_DIRECTORY unicode-examples)
set(CPACK_STRIP_FILES ON)
include(CPack)
