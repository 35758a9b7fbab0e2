# The Windows build, cross-compiled with cmake/mingw-w64-x86_64.cmake and tested under Wine.
# Included from the top-level CMakeLists.txt before anything looks for GoogleTest.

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

# `make dist`: the release archive, build-windows/wadroll-X.Y.Z-windows-x64.zip.
set(WADROLL_DIST_NAME wadroll-${PROJECT_VERSION}-windows-x64)
add_custom_target(dist
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DPROGRAM=$<TARGET_FILE:wadroll>
    -DSTAGE=${CMAKE_BINARY_DIR}/dist -DNAME=${WADROLL_DIST_NAME}
    -DARCHIVE=${CMAKE_BINARY_DIR}/${WADROLL_DIST_NAME}.zip -P ${CMAKE_CURRENT_LIST_DIR}/dist.cmake
  DEPENDS wadroll
  VERBATIM)

# ---- Until the Windows back end exists -------------------------------------------------------
# Everything below is the place that src/windows/ replaces. The POSIX back end does not compile
# for Windows, so it is left out of every target, together with the tests that drive it, and the
# programs that cannot link without a back end (the product and the end-to-end tests, which
# launch it) are left out of the default build. What remains is the portable code and its unit
# tests, which run under Wine with `make check-windows`. The listing and formats tests read the
# real corpus through the real file system and the launcher's source folder, so they wait too.
# Sources by folder or by name, wherever they live.
set(WADROLL_POSIX_ONLY_SOURCES
  "/src/posix/"
  "/src/textio/real_(clock|file_system|keyboard|read_ahead|standard_error|standard_output)(_test)?\\.cpp$"
  "/tests/support/(chromium|page_cache|process|pseudo_terminal|real_corpus|tmux|wine)\\.cpp$")
set(WADROLL_NEEDS_A_BACK_END wadroll end_to_end_test listing_test formats_test)
# What the portable code needs of the back end, in the smallest form that lets it link.
set(WADROLL_INTERIM ${CMAKE_CURRENT_LIST_DIR}/windows-interim)
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/support/temp_dir.cpp PROPERTIES
  COMPILE_OPTIONS "-include;${WADROLL_INTERIM}/mkdtemp.h")

function(wadroll_leave_out_posix_back_end)
  list(JOIN WADROLL_POSIX_ONLY_SOURCES "|" posix_only)
  # A library whose every source is left out keeps one empty one, so that it is still a library.
  set(nothing_yet ${CMAKE_BINARY_DIR}/waits-for-the-windows-back-end.cpp)
  if(NOT EXISTS ${nothing_yet})
    file(WRITE ${nothing_yet} "")
  endif()
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      get_target_property(sources ${target} SOURCES)
      list(FILTER sources EXCLUDE REGEX "${posix_only}")
      if(NOT sources)
        set(sources ${nothing_yet})
      endif()
      set_property(TARGET ${target} PROPERTY SOURCES ${sources})
    endif()
  endforeach()

  get_property(test_lists DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY TEST_INCLUDE_FILES)
  foreach(target IN LISTS WADROLL_NEEDS_A_BACK_END)
    if(TARGET ${target})
      set_property(TARGET ${target} PROPERTY EXCLUDE_FROM_ALL TRUE)
      list(FILTER test_lists EXCLUDE REGEX "/${target}\\[[0-9]+\\]_include\\.cmake$")
    endif()
  endforeach()
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY TEST_INCLUDE_FILES ${test_lists})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL wadroll_leave_out_posix_back_end)
