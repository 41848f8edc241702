# doxarel_core_library(NAME SOURCES... LINKS ...)
# A library of program logic: it may link Qt6::Core (and Qt6::Gui where asked), never Qt6::Widgets.
function(doxarel_core_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LINKS})
    set_property(GLOBAL APPEND PROPERTY DOXAREL_CORE_TARGETS ${name})
endfunction()

# doxarel_widget_library(NAME SOURCES... LINKS ...): windows and dialogs.
function(doxarel_widget_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Widgets ${ARG_LINKS})
endfunction()

# doxarel_test(NAME SOURCES... LINKS ... [WIDGETS] [SLOW])
# One GoogleTest executable per subsystem; every test case runs in its own temporary home. It carries the
# CTest label "fast", or "slow" with SLOW (an executable that takes several seconds): `ctest -L fast` is the
# quick round while working, `ctest -L slow` the rest.
function(doxarel_test name)
    cmake_parse_arguments(ARG "WIDGETS;SLOW" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(env "DOXAREL_PROGRAM_DIR=${DOXAREL_PROGRAM_DIR}")
    if(ARG_WIDGETS)
        target_link_libraries(${name} PRIVATE ${ARG_LINKS} doxarel_testsupport_widgets GTest::gtest GTest::gmock)
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    else()
        target_link_libraries(${name} PRIVATE ${ARG_LINKS} doxarel_testsupport GTest::gtest GTest::gmock)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    if(ARG_SLOW)
        set(speed slow)
    else()
        set(speed fast)
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600 LABELS ${speed})
    get_property(checked DIRECTORY PROPERTY DOXAREL_TEST_LABELS_CHECKED)
    if(NOT checked)
        set_property(DIRECTORY PROPERTY DOXAREL_TEST_LABELS_CHECKED TRUE)
        cmake_language(DEFER CALL doxarel_check_test_labels)
    endif()
endfunction()

# Every CTest entry of a folder with tests carries exactly one of the labels "fast" and "slow"; the
# configure step fails otherwise. Called at the end of the folder's CMakeLists.txt (deferred by doxarel_test),
# where the test properties of its entries can be read.
function(doxarel_check_test_labels)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} LABELS labels)
        set(speeds "")
        foreach(label IN ITEMS fast slow)
            if(label IN_LIST labels)
                list(APPEND speeds ${label})
            endif()
        endforeach()
        list(LENGTH speeds count)
        if(NOT count EQUAL 1)
            message(FATAL_ERROR "Test ${test} needs exactly one of the labels fast and slow (has: ${labels}).")
        endif()
    endforeach()
endfunction()

# Checks after all targets are known: no core library may pull in Qt6::Widgets.
function(doxarel_check_core_targets)
    get_property(targets GLOBAL PROPERTY DOXAREL_CORE_TARGETS)
    foreach(t IN LISTS targets)
        get_target_property(links ${t} LINK_LIBRARIES)
        foreach(l IN LISTS links)
            if(l STREQUAL "Qt6::Widgets" OR l MATCHES "widgets$")
                message(FATAL_ERROR "Core library ${t} must not link ${l}")
            endif()
            if(TARGET ${l})
                get_target_property(sub ${l} LINK_LIBRARIES)
                if(sub AND "Qt6::Widgets" IN_LIST sub)
                    message(FATAL_ERROR "Core library ${t} links ${l}, which links Qt6::Widgets")
                endif()
            endif()
        endforeach()
    endforeach()
endfunction()

# doxarel_opened_library(TARGET PKG MACRO): TARGET opens the library of the pkg-config module PKG
# (found as PkgConfig::PKG) at run time instead of linking it: it gets the module's headers and
# MACRO, the file name to open, which is the installed library's major version ("libpq.so.5").
function(doxarel_opened_library target pkg macro)
    list(GET ${pkg}_LINK_LIBRARIES 0 library)
    get_filename_component(real "${library}" REALPATH)
    get_filename_component(name "${real}" NAME)
    string(REGEX MATCH "^.+\\.so\\.[0-9]+" soname "${name}")
    if(NOT soname)
        message(FATAL_ERROR "No versioned file name for ${library} (${name})")
    endif()
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:PkgConfig::${pkg},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE ${macro}="${soname}")
endfunction()

# doxarel_rfc2822_date(DATE VAR): VAR = the date "YYYY-MM-DD" at noon UTC as RFC 2822 writes it
# ("Sun, 13 Dec 2026 12:00:00 +0000"), the form of a Debian changelog.
function(doxarel_rfc2822_date date var)
    if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "Not a date: ${date}")
    endif()
    set(day_text ${CMAKE_MATCH_3})
    math(EXPR year "${CMAKE_MATCH_1}")
    math(EXPR month "1${CMAKE_MATCH_2} - 100")
    math(EXPR day "1${CMAKE_MATCH_3} - 100")
    # Zeller's congruence: 0 is Saturday.
    set(y ${year})
    set(m ${month})
    if(m LESS 3)
        math(EXPR m "${m} + 12")
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR weekday "(${day} + (13 * (${m} + 1)) / 5 + ${y} % 100 + (${y} % 100) / 4 + (${y} / 100) / 4 + 5 * (${y} / 100)) % 7")
    set(weekdays Sat Sun Mon Tue Wed Thu Fri)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET weekdays ${weekday} weekday_name)
    math(EXPR month_index "${month} - 1")
    list(GET months ${month_index} month_name)
    set(${var} "${weekday_name}, ${day_text} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

# doxarel_manual_pages(TARGET PROGRAM)
# The manual page PROGRAM(1), made from what the program prints with "--help-man": the built-in German
# one as man/PROGRAM.1.gz and one per translation as man/<code>/PROGRAM.1.gz, whatever the language of
# the build machine is. TARGET makes them all.
function(doxarel_manual_pages target program)
    set(pages)
    foreach(code "" ${DOXAREL_LANGUAGES})
        if(code STREQUAL "")
            set(folder ${CMAKE_BINARY_DIR}/man)
            set(locale LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=)
            set(translation)
        else()
            set(folder ${CMAKE_BINARY_DIR}/man/${code})
            set(locale LC_ALL=${code}.UTF-8 LANG=${code}.UTF-8 LANGUAGE=${code})
            set(translation ${DOXAREL_PROGRAM_DIR}/translations/doxarel_${code}.qm)
        endif()
        set(page ${folder}/${program}.1)
        add_custom_command(OUTPUT ${page} ${page}.gz
            COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
            COMMAND ${CMAKE_COMMAND} -E env ${locale} $<TARGET_FILE:${program}> --help-man > ${page}
            COMMAND gzip -9nf -k ${page}
            DEPENDS ${program} ${translation}
            COMMENT "Manual page ${program}(1) ${code}"
            VERBATIM)
        list(APPEND pages ${page} ${page}.gz)
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${pages})
    add_dependencies(${target} doxarel_lrelease)
endfunction()
