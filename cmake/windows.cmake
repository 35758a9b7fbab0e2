# The Windows build, cross-compiled with cmake/mingw-w64-x86_64.cmake and tested under Wine.
# Included from the top-level CMakeLists.txt before anything looks for GoogleTest, nlohmann_json or CLI11.

# nlohmann's JSON headers from Debian's package, which are the same for every target. Only their
# own folder is linked into the build: adding /usr/include itself to the include path would put
# the Linux C library's headers before mingw's.
set(WADROLL_NLOHMANN_JSON_HEADERS /usr/include/nlohmann CACHE PATH "nlohmann-json headers for the cross build")
if(NOT EXISTS ${WADROLL_NLOHMANN_JSON_HEADERS}/json.hpp)
  message(FATAL_ERROR "no nlohmann/json.hpp in ${WADROLL_NLOHMANN_JSON_HEADERS} (Debian's nlohmann-json3-dev)")
endif()
set(WADROLL_THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third-party-include)
file(MAKE_DIRECTORY ${WADROLL_THIRD_PARTY_INCLUDE})
file(CREATE_LINK ${WADROLL_NLOHMANN_JSON_HEADERS} ${WADROLL_THIRD_PARTY_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${WADROLL_THIRD_PARTY_INCLUDE})
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config.cmake
  "# nlohmann_json::nlohmann_json comes from cmake/windows.cmake.\n")
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config-version.cmake
  "set(PACKAGE_VERSION_COMPATIBLE TRUE)\nset(PACKAGE_VERSION_EXACT TRUE)\n")

# CLI11, header-only too, from Debian's libcli11-dev, the same way.
set(WADROLL_CLI11_HEADERS /usr/include/CLI CACHE PATH "CLI11 headers for the cross build")
if(NOT EXISTS ${WADROLL_CLI11_HEADERS}/CLI.hpp)
  message(FATAL_ERROR "no CLI/CLI.hpp in ${WADROLL_CLI11_HEADERS} (Debian's libcli11-dev)")
endif()
file(CREATE_LINK ${WADROLL_CLI11_HEADERS} ${WADROLL_THIRD_PARTY_INCLUDE}/CLI SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${WADROLL_THIRD_PARTY_INCLUDE})
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/cli11-config.cmake
  "# CLI11::CLI11 comes from cmake/windows.cmake.\n")
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/cli11-config-version.cmake
  "set(PACKAGE_VERSION_COMPATIBLE TRUE)\nset(PACKAGE_VERSION_EXACT TRUE)\n")

# libarchive: Debian has none for mingw, so it is cross-built statically from Debian's source
# packages of the versions the Linux program runs with (cmake/libarchive-mingw.sh), once, into
# this build folder, where later configures find it. The top-level CMakeLists.txt links the
# target.
set(WADROLL_LIBARCHIVE_WORK ${CMAKE_BINARY_DIR}/libarchive)
set(WADROLL_LIBARCHIVE_PREFIX ${WADROLL_LIBARCHIVE_WORK}/prefix)
if(NOT EXISTS ${WADROLL_LIBARCHIVE_PREFIX}/lib/libarchive.a)
  message(STATUS "Cross-building libarchive into ${WADROLL_LIBARCHIVE_WORK} (a few minutes, once)")
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/libarchive-mingw.sh ${WADROLL_LIBARCHIVE_WORK} 4
    RESULT_VARIABLE libarchive_built)
  if(NOT libarchive_built EQUAL 0)
    message(FATAL_ERROR "libarchive could not be cross-built; see ${WADROLL_LIBARCHIVE_WORK}/build/*.log")
  endif()
endif()
add_library(wadroll_libarchive INTERFACE)
target_include_directories(wadroll_libarchive INTERFACE ${WADROLL_LIBARCHIVE_PREFIX}/include)
target_compile_definitions(wadroll_libarchive INTERFACE LIBARCHIVE_STATIC)
target_link_libraries(wadroll_libarchive INTERFACE ${WADROLL_LIBARCHIVE_PREFIX}/lib/libarchive.a
  ${WADROLL_LIBARCHIVE_PREFIX}/lib/liblzma.a ${WADROLL_LIBARCHIVE_PREFIX}/lib/libbz2.a
  /usr/x86_64-w64-mingw32/lib/libz.a)

if(WADROLL_TEST_SUPPORT)
  # GoogleTest from Debian's sources, built for the target with the project's own compiler: the
  # packaged libraries are Linux ones. The find_package(GTest) that follows this file is redirected
  # to the targets made here.
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(WADROLL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the cross build")
  add_subdirectory(${WADROLL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Warnings in GoogleTest's own sources are not ours to fail on.
  foreach(library gtest gtest_main)
    target_compile_options(${library} PRIVATE -w)
  endforeach()
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config.cmake
    "# GTest::gtest and GTest::gtest_main come from cmake/windows.cmake.\n")
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config-version.cmake
    "set(PACKAGE_VERSION_COMPATIBLE TRUE)\nset(PACKAGE_VERSION_EXACT TRUE)\n")

  # The tests in a program are listed when ctest starts, under the Wine session that
  # tools/wine-tests.sh holds open, rather than after every link: `make windows` needs no Wine.
  if(NOT DEFINED CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE)
    set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  endif()

  # The programs must start on a Windows that has nothing but the system's DLLs.
  add_test(NAME WindowsBuild.ProgramsNeedNoRuntimeDll
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DBUILD_DIR=${CMAKE_BINARY_DIR}
      -P ${CMAKE_CURRENT_LIST_DIR}/no-runtime-dlls.cmake)
endif()

# `make dist`: the release archive, build-windows/wadroll-X.Y.Z-windows-x64.zip.
set(WADROLL_DIST_NAME wadroll-${PROJECT_VERSION}-windows-x64)
add_custom_target(dist
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DPROGRAM=$<TARGET_FILE:wadroll>
    -DSTAGE=${CMAKE_BINARY_DIR}/dist -DNAME=${WADROLL_DIST_NAME}
    -DARCHIVE=${CMAKE_BINARY_DIR}/${WADROLL_DIST_NAME}.zip
    -DLICENCES=${WADROLL_LIBARCHIVE_PREFIX}/licences -P ${CMAKE_CURRENT_LIST_DIR}/dist.cmake
  DEPENDS wadroll
  VERBATIM)

if(WADROLL_TESTS)
  # The archive made by the same script, unpacked and looked at.
  add_test(NAME WindowsBuild.TheArchiveHoldsAReadmeForWindowsUsers
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DPROGRAM=$<TARGET_FILE:wadroll>
      -DWORK=${CMAKE_BINARY_DIR}/dist-check -DNAME=${WADROLL_DIST_NAME}
      -DLICENCES=${WADROLL_LIBARCHIVE_PREFIX}/licences
      -P ${CMAKE_CURRENT_LIST_DIR}/dist-check.cmake)

  # Tests of this build that run on the Linux side, in the Linux build's end-to-end test program,
  # with this build's wadroll.exe under Wine: the program against the POSIX one, byte for byte
  # (tests/windows_parity_test.cpp), and the program in a console, Wine's inside tmux
  # (tests/windows_console_test.cpp). `make check` builds that program first; without it these
  # tests are skipped.
  set(WADROLL_POSIX_BUILD ${CMAKE_SOURCE_DIR}/build CACHE PATH "The Linux build to compare with")
  function(wadroll_linux_side_test name filter)
    add_test(NAME WindowsBuild.${name}
      COMMAND sh -c "if [ -x \"$1\" ]; then exec \"$1\" --gtest_filter=\"$2\"; \
  else echo \"skipped: no Linux build of the end-to-end tests at $1 (make check builds it)\"; fi"
        sh ${WADROLL_POSIX_BUILD}/end_to_end_test ${filter})
    set_tests_properties(WindowsBuild.${name} PROPERTIES
      ENVIRONMENT WADROLL_WINDOWS_BUILD=${CMAKE_BINARY_DIR}
      SKIP_REGULAR_EXPRESSION "skipped: no Linux build"
      # A Linux build older than the tests has none that the filter selects.
      FAIL_REGULAR_EXPRESSION "\\] 0 tests from 0 test suites ran")
  endfunction()
  wadroll_linux_side_test(SameBytesAsThePosixBuild "WindowsParity.*")
  wadroll_linux_side_test(ShowsInAConsole "WindowsConsole.*:*/WindowsConsoleFailure.*:*/WindowsConsoleSerialPort.*")
endif()
