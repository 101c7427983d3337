# One QtTest executable per unit, registered with ctest. Each test runs offscreen, in a pinned
# locale and with its own empty settings folder, so no test sees the machine's or another test's state.
function(anticoag_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    # Remembered as full paths for anticoag_require_every_test_collected.
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]" OUTPUT_VARIABLE sources)
    set_property(GLOBAL APPEND PROPERTY anticoag_test_sources ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test anticoag_warnings)
    add_test(NAME ${name} COMMAND ${name})
    set(settings_dir ${CMAKE_CURRENT_BINARY_DIR}/settings/${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=UTC;ANTICOAG_SETTINGS_DIR=${settings_dir};${ARG_ENV}"
        FIXTURES_REQUIRED anticoag_clean_settings_${name})
    add_test(NAME ${name}_clean_settings COMMAND ${CMAKE_COMMAND} -E rm -rf ${settings_dir})
    set_tests_properties(${name}_clean_settings PROPERTIES FIXTURES_SETUP anticoag_clean_settings_${name})
endfunction()

# Every tst_*.cpp of a folder and its sub-folders becomes one test; the folder's support sources
# come from the anticoag_testsupport library, so a new test needs no edit to any CMake file.
function(anticoag_add_tests_in_folder)
    cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(src IN LISTS tests)
        get_filename_component(base ${src} NAME_WE)
        anticoag_add_test(${base} SOURCES ${src} LIBS ${ARG_LIBS} ENV ${ARG_ENV})
    endforeach()
endfunction()

# A test file in a folder that nothing collects would never run, and nothing would say so: configure
# stops instead. Called once every test folder has been added.
function(anticoag_require_every_test_collected)
    file(GLOB_RECURSE left_out CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    get_property(collected GLOBAL PROPERTY anticoag_test_sources)
    list(REMOVE_ITEM left_out ${collected})
    if(left_out)
        list(JOIN left_out "\n  " names)
        message(FATAL_ERROR "No CMake folder collects these tests:\n  ${names}\n"
                            "Move them into a test folder (tests/unit, tests/gui, tests/e2e) or add theirs.")
    endif()
endfunction()

# The same test once more on the PostgreSQL engine, as NAME_postgresql. It needs the cluster the
# test script starts (ANTICOAG_TEST_POSTGRES) and skips itself without it.
function(anticoag_add_postgresql_variant name)
    cmake_parse_arguments(ARG "" "" "ENV" ${ARGN})
    set(variant ${name}_postgresql)
    add_test(NAME ${variant} COMMAND ${name})
    set(settings_dir ${CMAKE_CURRENT_BINARY_DIR}/settings/${variant})
    set_tests_properties(${variant} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=UTC;ANTICOAG_SETTINGS_DIR=${settings_dir};ANTICOAG_TEST_ENGINE=postgresql;${ARG_ENV}"
        FIXTURES_REQUIRED anticoag_clean_settings_${variant}
        SKIP_REGULAR_EXPRESSION "SKIP   : .*initTestCase.*ANTICOAG_TEST_POSTGRES")
    add_test(NAME ${variant}_clean_settings COMMAND ${CMAKE_COMMAND} -E rm -rf ${settings_dir})
    set_tests_properties(${variant}_clean_settings PROPERTIES FIXTURES_SETUP anticoag_clean_settings_${variant})
endfunction()
