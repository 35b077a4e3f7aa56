# What `cmake --install` puts under the prefix:
#   bin/                      oxmconvert and the tools it starts, which it looks for beside itself
#   lib/                      the task library and the platform libraries it stands on, and the engine's media reader
#   share/oxmconvert/         profiles, skin and vendor settings, which the programs read from <bin>/../share/oxmconvert
#   include/oxmconvert/       the libraries' headers, included as "<folder>/<header>"
#   lib/cmake/OxmConvert/     the package that find_package(OxmConvert) reads: targets OxmConvert::<library>

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The programs find their data through their own folder.
if(NOT CMAKE_INSTALL_BINDIR STREQUAL "bin" OR NOT CMAKE_INSTALL_DATAROOTDIR STREQUAL "share")
    message(FATAL_ERROR "The programs read their data from <bin>/../share/oxmconvert: keep CMAKE_INSTALL_BINDIR=bin "
                        "and CMAKE_INSTALL_DATAROOTDIR=share")
endif()

set(oxm_programs oxmconvert enc oxminfo oxmdevice)
# In the order they stand on each other.
set(oxm_libraries oxmframeworkcore oxmframework oxmeffects oxmprofiles oxmmediacore oxmmedia
    oxmloader oxmscripts oxmscriptgen oxmplayer
    oxmconverttask)
set(oxm_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/oxmconvert)
set(oxm_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/OxmConvert)

# The installed tree finds its own libraries wherever the prefix lies, without LD_LIBRARY_PATH.
file(RELATIVE_PATH oxm_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(${oxm_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${oxm_bin_to_lib}")
set_target_properties(${oxm_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS ${oxm_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The engine's media reader, which enc loads through its run path; no host links it.
set_target_properties(oxmencmedia PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS oxmencmedia LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS ${oxm_libraries} EXPORT OxmConvertTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${oxm_include_dir})

# The build lays out the data as the programs read it: the profile templates, the skin and the vendor settings.
install(DIRECTORY ${PROJECT_BINARY_DIR}/share/oxmconvert DESTINATION ${CMAKE_INSTALL_DATAROOTDIR})

# Every header but the private ones (*_p.h) and the wrappers of FFmpeg's and the disc libraries' C handles, which only
# the media library's own sources include; the skin's painter is a build tool.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/ ${PROJECT_SOURCE_DIR}/platform/
    DESTINATION ${oxm_include_dir}
    FILES_MATCHING PATTERN "*.h"
    PATTERN "*_p.h" EXCLUDE
    PATTERN "avhandles.h" EXCLUDE
    PATTERN "blurayhandles.h" EXCLUDE
    PATTERN "cdhandles.h" EXCLUDE
    PATTERN "discinput.h" EXCLUDE
    PATTERN "dvdhandles.h" EXCLUDE
    PATTERN "data" EXCLUDE
    PATTERN "templates" EXCLUDE)

install(EXPORT OxmConvertTargets NAMESPACE OxmConvert:: DESTINATION ${oxm_package_dir})
set(OXM_QT_VERSION ${Qt6_VERSION})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/OxmConvertConfig.cmake.in
    ${PROJECT_BINARY_DIR}/OxmConvertConfig.cmake
    INSTALL_DESTINATION ${oxm_package_dir}
    PATH_VARS CMAKE_INSTALL_BINDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/OxmConvertConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/OxmConvertConfig.cmake ${PROJECT_BINARY_DIR}/OxmConvertConfigVersion.cmake
    DESTINATION ${oxm_package_dir})

# Inside this build a host links to the same names as outside it.
foreach(library ${oxm_libraries})
    add_library(OxmConvert::${library} ALIAS ${library})
endforeach()
