# Prints the .deb's version and changelog distribution for a system's os-release:
#   cmake -DOS_RELEASE=FILE -DRELEASES=debian.csv -P debian_version.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/DebianVersion.cmake)
debian_package_version(1.0.0.0 ${OS_RELEASE} ${RELEASES} version distribution)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${version} ${distribution}")
