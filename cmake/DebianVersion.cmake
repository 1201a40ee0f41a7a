# The .deb's version and changelog distribution for the Debian system it is built on, one package
# per release, each sorting after the release's before it, so that upgrading the system upgrades
# the package: 1.0.0.0~deb12 on Debian 12 (bookworm), 1.0.0.0~deb13 on 13 (trixie). Testing and
# unstable have no VERSION_ID until they are released; there the package is a build before the
# coming release's own, as a backport's version sorts before the next release's:
# 1.0.0.0~deb14~forky, after ~deb13 and before ~deb14. The coming release's number is its
# codename's in distro-info-data's table of Debian's releases (RELEASES). Elsewhere, the project's
# version, UNRELEASED.
function(debian_package_version project_version os_release releases version_variable
         distribution_variable)
    file(STRINGS ${os_release} fields REGEX "^(ID|VERSION_ID|VERSION_CODENAME)=")
    set(ID "")
    set(VERSION_ID "")
    set(VERSION_CODENAME "")
    foreach(field IN LISTS fields)
        string(REGEX MATCH "^([A-Z_]+)=\"?([^\"]*)\"?$" _ "${field}")
        set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endforeach()

    set(version ${project_version})
    set(distribution UNRELEASED)
    if(ID STREQUAL "debian" AND VERSION_ID)
        set(version ${project_version}~deb${VERSION_ID})
        set(distribution ${VERSION_CODENAME})
    elseif(ID STREQUAL "debian" AND VERSION_CODENAME)
        # version,codename's name,codename,... (the releases to come have a number too)
        file(STRINGS ${releases} coming REGEX "^[0-9]+,[^,]*,${VERSION_CODENAME},")
        if(NOT coming)
            message(FATAL_ERROR "Debian ${VERSION_CODENAME} has no number in ${releases}")
        endif()
        string(REGEX MATCH "^[0-9]+" number "${coming}")
        set(version ${project_version}~deb${number}~${VERSION_CODENAME})
        set(distribution ${VERSION_CODENAME})
    endif()
    set(${version_variable} ${version} PARENT_SCOPE)
    set(${distribution_variable} ${distribution} PARENT_SCOPE)
endfunction()
