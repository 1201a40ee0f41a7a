# nlohmann_json::nlohmann_json and doctest::doctest, both header-only. A cross build takes the
# host's headers from a folder of its own that holds only these two, so that no other header of
# the host's system reaches the target's compiler.
if(NOT CMAKE_CROSSCOMPILING)
    find_package(nlohmann_json 3.10 REQUIRED GLOBAL)
    find_package(doctest 2.4 REQUIRED GLOBAL)
    return()
endif()

set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(library IN ITEMS nlohmann_json doctest)
    set(header_dir ${library})
    if(library STREQUAL "nlohmann_json")
        set(header_dir nlohmann)
    endif()
    find_path(${library}_INCLUDE_DIR ${header_dir} PATHS /usr/include NO_DEFAULT_PATH
        NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    file(MAKE_DIRECTORY ${host_headers})
    file(CREATE_LINK ${${library}_INCLUDE_DIR}/${header_dir} ${host_headers}/${header_dir}
        SYMBOLIC)
    add_library(${library}::${library} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${library}::${library} SYSTEM INTERFACE ${host_headers})
endforeach()
