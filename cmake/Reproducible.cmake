# The same sources give the same bytes, wherever and whenever they are built.
#
# SOURCE_DATE_EPOCH is the one date that the build and cpack write into what they make (the
# Qt resources' file dates, the Windows executable's, the archives' members): as set in the
# environment, else the last commit's time, else the release date.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE SOURCE_DATE_EPOCH
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE git_dir
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(git_dir AND EXISTS ${git_dir}/logs/HEAD)
            # A new commit configures again, for its date.
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
        endif()
    endif()
    if(NOT SOURCE_DATE_EPOCH)
        execute_process(COMMAND date -u -d ${RELEASE_DATE} +%s OUTPUT_VARIABLE SOURCE_DATE_EPOCH
            OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endif()
endif()

# cpack's own archives and the tools it runs (strip, dpkg-deb, makensis) take it from there.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackSourceDate.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
    "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
    "    set(ENV{SOURCE_DATE_EPOCH} ${SOURCE_DATE_EPOCH})\n"
    "endif()\n")

# No build folder or source folder in the debug information, the macros or the build ID.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
    -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
if(WIN32)
    add_link_options(-Wl,--no-insert-timestamp) # the PE header's date: none
endif()
