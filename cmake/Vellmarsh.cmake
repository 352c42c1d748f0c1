# Helpers shared by every folder: libraries, test executables, benchmarks and fuzz targets.
# Sources are picked up from their folder, so adding a file needs no edit here.

# vellmarsh_library(<name> <folder> [BATCHED] [LINKS ...])
# A source of the layers spends most of its compile parsing the standard headers and ours, the same
# ones its neighbours parse, so a BATCHED library compiles in batches of neighbouring files (a unity
# build) that parse them once. It does in every build type, so that the Release program the tests
# run is the one ./play builds. A batch is one translation unit: a file's internal helpers
# (anonymous namespace or static) need names no other file of its library uses, and a file opens
# no namespace at file scope, where it would reach the files after it. Sources with compile
# definitions or options of their own compile alone. In batches of sixteen the layers compile in a
# quarter of the time they take file by file; batches of 32 saved a tenth more but doubled the
# rebuild after an edit of one file. VELLMARSH_LIBRARY_BATCHES=OFF compiles the layers file by file.
option(VELLMARSH_LIBRARY_BATCHES "Compile the layers' sources in unity batches" ON)
set(VELLMARSH_LIBRARY_BATCH_SIZE 16 CACHE STRING "Layer sources compiled together in one unity batch")
function(vellmarsh_library name folder)
    cmake_parse_arguments(ARG "BATCHED" "" "LINKS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
        # A layer with no code yet still carries its include path and its links.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_LINKS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    if(ARG_BATCHED AND VELLMARSH_LIBRARY_BATCHES)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
            UNITY_BUILD_BATCH_SIZE ${VELLMARSH_LIBRARY_BATCH_SIZE})
    endif()
endfunction()

set(VELLMARSH_TEST_ENVIRONMENT
    "SDL_VIDEODRIVER=dummy"
    "DISPLAY="
    "SDL_AUDIODRIVER=dummy"
    "TZ=UTC"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allow_user_segv_handler=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# Mesa's libLLVM takes its thread-local blocks from malloc on the main thread. Tracking
# __tls_get_addr, GCC 12's AddressSanitizer guesses such a block's bounds from the bytes before it
# and, depending on the heap's history, records a bogus range that the leak check then faults on
# ("Tracer caught signal 11"); so display tests do not track it, and those blocks go unscanned.
set(VELLMARSH_DISPLAY_ENVIRONMENT
    "VELLMARSH_OWN_DISPLAY=1"
    "SDL_AUDIODRIVER=dummy"
    "TZ=UTC"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allow_user_segv_handler=1:intercept_tls_get_addr=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# vellmarsh_test_executable(<name> <folder> [LINKS ...] [DISPLAY_ALONE])
# Test suites whose name ends in "Display" need a real display: they get the ctest label
# "display" and run side by side, each on an Xvfb server, in a network namespace and with a home
# folder of its own (tests/support/run-test); every other test gets a dummy video driver and no
# DISPLAY, so a unit test that tries to open a window fails instead of hanging. A display suite runs
# as one process on one server, as a unit suite does: starting a sanitized program with a server
# and a GL driver costs more than most of its tests. DISPLAY_ALONE runs each display test as a
# process of its own that counts as four of ctest's parallel jobs (still on its own server): the
# real game, whose checks follow its clock, with its renderer's threads, its X server and the
# screenshots beside it. A machine short of cores, which would slow it past its checks, runs it
# alone (ctest runs a test that needs more jobs than -j allows by itself); one with eight runs two.
# A test source spends most of its compile parsing GoogleTest and our headers, so the tests compile
# in batches of neighbouring files (a unity build) that parse them once; a test file's helpers
# therefore need names of their own. Sources with definitions of their own compile alone. Batches
# of 24 compiled the game's tests in a fifth less time than batches of 12.
set(VELLMARSH_TEST_BATCH_SIZE 24 CACHE STRING "Test sources compiled together in one unity batch")
# The seconds a display test may run: a ceiling that only a hang reaches, also on a machine busy
# with other work, which makes the sanitized suites and the game's play take three times as long
# (scripts/display-under-load).
set(VELLMARSH_DISPLAY_TIMEOUT 600)
# The most tests of one display suite run in one process: eight of the slowest take under a
# minute on a quiet machine.
set(VELLMARSH_DISPLAY_PART_TESTS 8)
function(vellmarsh_test_executable name folder)
    cmake_parse_arguments(ARG "DISPLAY_ALONE" "" "LINKS" ${ARGN})
    set(alone FALSE)
    set(processors 1)
    if(ARG_DISPLAY_ALONE)
        set(alone TRUE)
        set(processors 4)
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
        UNITY_BUILD_BATCH_SIZE ${VELLMARSH_TEST_BATCH_SIZE})
    # GoogleTest's test classes derive from fixtures in their file's anonymous namespace, which GCC
    # only accepts without a warning in the file it compiles, no longer the test file itself.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} test_support GTest::gmock GTest::gtest_main)
    # ctest starts every test, and the listing of the tests, through this script.
    set(launcher ${PROJECT_SOURCE_DIR}/tests/support/run-test)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${launcher})
    # Unit tests run one process per suite: a process per test spends most of the run starting
    # sanitized programs. The suites are listed after each build.
    set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DTEST_EXECUTABLE=$<TARGET_FILE:${name}> -DTEST_LAUNCHER=${launcher}
                -DTARGET=${name} -DSUITES_FILE=${suites_file} -P ${PROJECT_SOURCE_DIR}/cmake/ListSuites.cmake
        BYPRODUCTS ${suites_file}
        VERBATIM)
    if(alone)
        gtest_discover_tests(${name}
            TEST_FILTER "*Display.*"
            TEST_PREFIX "display."
            TEST_LIST ${name}_display
            DISCOVERY_TIMEOUT 60
            PROPERTIES LABELS display TIMEOUT ${VELLMARSH_DISPLAY_TIMEOUT})
    endif()
    # The unit suites and the environments (gtest_discover_tests cannot pass a property holding a
    # list) come from a file that ctest reads after the discovered tests.
    set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    string(CONCAT environment
        "include(\"${suites_file}\" OPTIONAL)\n"
        "foreach(suite IN LISTS ${name}_suites)\n"
        "  add_test(\"${name}.\${suite}\" \"${launcher}\" \"$<TARGET_FILE:${name}>\" \"--gtest_filter=\${suite}.*\")\n"
        "  set_tests_properties(\"${name}.\${suite}\" PROPERTIES TIMEOUT 300\n"
        "      ENVIRONMENT \"${VELLMARSH_TEST_ENVIRONMENT}\")\n"
        "endforeach()\n"
        "if(${name}_display)\n"
        "  set_tests_properties(\${${name}_display} PROPERTIES ENVIRONMENT \"${VELLMARSH_DISPLAY_ENVIRONMENT}\"\n"
        "      PROCESSORS ${processors})\n"
        "endif()\n")
    # A display suite of many tests runs in parts of a few tests each (GoogleTest's shards), one
    # process and X server each: its tests' times add up, and on a machine busy with other work a
    # whole suite of them would outlast the ceiling that only a hang should reach.
    if(NOT alone)
        string(CONCAT environment "${environment}"
            "foreach(entry IN LISTS ${name}_display_suites)\n"
            "  string(REGEX MATCH \"^(.*):([0-9]+)$\" found \"\${entry}\")\n"
            "  set(suite \"\${CMAKE_MATCH_1}\")\n"
            "  math(EXPR parts \"(\${CMAKE_MATCH_2} + ${VELLMARSH_DISPLAY_PART_TESTS} - 1) / ${VELLMARSH_DISPLAY_PART_TESTS}\")\n"
            "  if(parts LESS 2)\n"
            "    add_test(\"display.${name}.\${suite}\" \"${launcher}\" \"$<TARGET_FILE:${name}>\" \"--gtest_filter=\${suite}.*\")\n"
            "    set_tests_properties(\"display.${name}.\${suite}\" PROPERTIES LABELS display\n"
            "        TIMEOUT ${VELLMARSH_DISPLAY_TIMEOUT}\n"
            "        ENVIRONMENT \"${VELLMARSH_DISPLAY_ENVIRONMENT}\")\n"
            "  else()\n"
            "    math(EXPR last \"\${parts} - 1\")\n"
            "    foreach(part RANGE \${last})\n"
            "      set(test \"display.${name}.\${suite}.part\${part}\")\n"
            "      add_test(\"\${test}\" \"${launcher}\" \"$<TARGET_FILE:${name}>\" \"--gtest_filter=\${suite}.*\")\n"
            "      set_tests_properties(\"\${test}\" PROPERTIES LABELS display\n"
            "          TIMEOUT ${VELLMARSH_DISPLAY_TIMEOUT}\n"
            "          ENVIRONMENT \"${VELLMARSH_DISPLAY_ENVIRONMENT};GTEST_TOTAL_SHARDS=\${parts};GTEST_SHARD_INDEX=\${part}\")\n"
            "    endforeach()\n"
            "  endif()\n"
            "endforeach()\n")
    endif()
    file(GENERATE OUTPUT ${environment_file} CONTENT "${environment}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()

# vellmarsh_source_definition(<target> <NAME> <path>)
# Defines NAME as the quoted path in those of the target's sources that use it. The path lies in
# this clone's source or build folder: defined on every source, it would keep ccache from sharing
# the other sources' objects between clones.
function(vellmarsh_source_definition target name path)
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
        file(STRINGS ${source} uses REGEX "${name}")
        if(uses)
            set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS "${name}=\"${path}\"")
        endif()
    endforeach()
endfunction()

# vellmarsh_benchmark(<name> SOURCES ... [LINKS ...])
function(vellmarsh_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
    set_property(GLOBAL APPEND PROPERTY VELLMARSH_BENCHMARKS ${name})
    if(VELLMARSH_TESTS)
        # The test build compiles the benchmarks, so that they cannot rot, but links none: no test
        # runs them (scripts/bench builds them in a Release build of their own).
        set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
        add_custom_target(${name}_compiles ALL DEPENDS $<TARGET_OBJECTS:${name}>)
    endif()
endfunction()

# vellmarsh_fuzz_target(<name> TARGET <file> SEEDS <file> [LINKS ...])
# TARGET defines LLVMFuzzerTestOneInput; SEEDS defines writeFuzzSeeds(folder), run at build
# time to lay out the seed corpus. With g++ the target links a replay main that runs the seed
# corpus and fuzz/regressions/<name>/ once, registered as a ctest test.
function(vellmarsh_fuzz_target name)
    cmake_parse_arguments(ARG "" "TARGET;SEEDS" "LINKS" ${ARGN})
    set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})

    # The two mains are the same for every target: compiled once, linked into each.
    if(NOT TARGET fuzz_seed_main)
        add_library(fuzz_seed_main OBJECT ${PROJECT_SOURCE_DIR}/fuzz/support/SeedMain.cpp)
        target_include_directories(fuzz_seed_main PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
        add_library(fuzz_replay_main OBJECT ${PROJECT_SOURCE_DIR}/fuzz/support/ReplayMain.cpp)
    endif()
    add_executable(${name}_seeds ${ARG_SEEDS} $<TARGET_OBJECTS:fuzz_seed_main>)
    target_include_directories(${name}_seeds PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
    target_link_libraries(${name}_seeds PRIVATE ${ARG_LINKS})
    add_custom_command(OUTPUT ${corpus}/.stamp
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${corpus}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${corpus}
        COMMAND ${name}_seeds ${corpus}
        COMMAND ${CMAKE_COMMAND} -E touch ${corpus}/.stamp
        DEPENDS ${name}_seeds
        COMMENT "Writing the seed corpus of ${name}")
    add_custom_target(${name}_corpus ALL DEPENDS ${corpus}/.stamp)

    if(VELLMARSH_FUZZ_ENGINE STREQUAL "libfuzzer")
        add_executable(${name} ${ARG_TARGET})
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    else()
        add_executable(${name} ${ARG_TARGET} $<TARGET_OBJECTS:fuzz_replay_main>)
        if(VELLMARSH_TESTS)
            add_test(NAME fuzz.${name}
                COMMAND ${name} ${corpus} ${PROJECT_SOURCE_DIR}/fuzz/regressions/${name})
            set_tests_properties(fuzz.${name} PROPERTIES
                ENVIRONMENT "${VELLMARSH_TEST_ENVIRONMENT}" TIMEOUT 600)
        endif()
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
    add_dependencies(${name} ${name}_corpus)
endfunction()
