# The compiler settings of the whole project, and one function for each kind of target.

add_compile_options(-Wall -Wextra)
add_compile_definitions(QT_FORCE_ASSERTS QT_DISABLE_DEPRECATED_BEFORE=0x060400 QT_NO_FOREACH)
add_link_options(LINKER:--no-undefined LINKER:--as-needed)

if(OXM_SANITIZE)
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(${sanitizers} -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
endif()

# Qt's headers are precompiled once for each layer; targets of that layer reuse them.
function(oxm_add_qt_layer layer)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
    add_library(qt_${layer} OBJECT ${PROJECT_BINARY_DIR}/empty.cpp)
    set_target_properties(qt_${layer} PROPERTIES AUTOMOC OFF AUTORCC OFF)
    target_link_libraries(qt_${layer} PRIVATE Qt6::${layer})
    target_precompile_headers(qt_${layer} PRIVATE ${ARGN} <algorithm> <functional> <memory> <optional>)
endfunction()

set(core_headers <QCoreApplication> <QDebug> <QDir> <QElapsedTimer> <QPointer> <QProcess> <QTimer> <QVariant>)
oxm_add_qt_layer(Core ${core_headers})
oxm_add_qt_layer(Widgets ${core_headers} <QAbstractItemView> <QApplication> <QDialog> <QIcon>)

function(oxm_use_qt_layer target layer)
    target_link_libraries(${target} PUBLIC Qt6::${layer})
    target_precompile_headers(${target} REUSE_FROM qt_${layer})
    # GCC takes a precompiled header only with the flags that made it, and programs would otherwise get -fPIE.
    target_compile_options(${target} PRIVATE -fPIC)
endfunction()

# oxm_add_library(<name> <Core|Widgets> [STATIC] <source>...): shared unless STATIC. Its headers are included as
# "<folder>/<header>".
function(oxm_add_library name layer)
    cmake_parse_arguments(PARSE_ARGV 2 arg STATIC "" "")
    if(arg_STATIC)
        add_library(${name} STATIC ${arg_UNPARSED_ARGUMENTS})
    else()
        add_library(${name} SHARED ${arg_UNPARSED_ARGUMENTS})
    endif()
    oxm_use_qt_layer(${name} ${layer})
    if(NOT CMAKE_CURRENT_SOURCE_DIR STREQUAL "${PROJECT_SOURCE_DIR}/src")
        target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/..>)
    endif()
endfunction()

# Everything that a person runs: what ./run builds.
add_custom_target(programs)

# oxm_add_program(<name> <Core|Widgets> <source>...): lands in bin/.
function(oxm_add_program name layer)
    add_executable(${name} ${ARGN})
    oxm_use_qt_layer(${name} ${layer})
    add_dependencies(programs ${name})
endfunction()

# oxm_add_test(<name> [LIBRARIES <target>...] [PROGRAMS <target>...] [SOURCES <source>...]): tst_<name>.cpp of the
# current folder. Tests lie beside the programs, which the library looks for in the application's folder.
function(oxm_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBRARIES;PROGRAMS;SOURCES")
    add_executable(tst_${name} tst_${name}.cpp ${arg_SOURCES})
    oxm_use_qt_layer(tst_${name} Widgets)
    target_link_libraries(tst_${name} PRIVATE oxmtestsupport ${arg_LIBRARIES})
    if(arg_PROGRAMS)
        add_dependencies(tst_${name} ${arg_PROGRAMS})
    endif()
    add_test(NAME ${name} COMMAND tst_${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 900)
endfunction()

# Every measurement: built on request, run by hand.
add_custom_target(benchmarks)

# oxm_add_benchmark(<name> <library>...): bench_<name>.cpp of the current folder.
function(oxm_add_benchmark name)
    add_executable(bench_${name} bench_${name}.cpp)
    oxm_use_qt_layer(bench_${name} Widgets)
    target_link_libraries(bench_${name} PRIVATE oxmtestsupport ${ARGN})
    add_dependencies(bench_${name} programs)
    add_dependencies(benchmarks bench_${name})
endfunction()
