# Checks the release archive as a Windows user gets it: makes it with dist.cmake in a folder of
# its own, unpacks it and looks at what is inside.
#   cmake -DSOURCE_DIR=... -DPROGRAM=.../wadroll.exe -DWORK=... -DNAME=wadroll-X.Y.Z-windows-x64
#         -DLICENCES=.../licences -P dist-check.cmake
set(STAGE ${WORK}/stage)
set(ARCHIVE ${WORK}/${NAME}.zip)
include(${CMAKE_CURRENT_LIST_DIR}/dist.cmake)

set(unpacked ${WORK}/unpacked)
file(REMOVE_RECURSE ${unpacked})
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ARCHIVE}
  WORKING_DIRECTORY ${unpacked} COMMAND_ERROR_IS_FATAL ANY)

set(failures "")
foreach(part wadroll.exe README.txt LICENSE.txt examples/wads.lst examples/KEEP.TXT licences/libarchive.txt
    licences/bzip2.txt licences/xz.txt licences/zlib.txt)
  if(NOT EXISTS ${unpacked}/${NAME}/${part})
    string(APPEND failures "\n  ${part} is missing")
  endif()
endforeach()
if(EXISTS ${unpacked}/${NAME}/examples/demo.sh)
  string(APPEND failures "\n  examples/demo.sh, a POSIX shell script, is in it")
endif()

file(READ ${unpacked}/${NAME}/README.txt readme HEX)
# Every line end is CR LF: no LF without its CR before it.
string(REGEX MATCHALL "..?" bytes "${readme}")
set(previous "")
set(lines 0)
foreach(byte IN LISTS bytes)
  if(byte STREQUAL "0a")
    math(EXPR lines "${lines} + 1")
    if(NOT previous STREQUAL "0d")
      string(APPEND failures "\n  README.txt has a line end without CR (line ${lines})")
      break()
    endif()
  endif()
  if(byte MATCHES "^[89a-f]")
    string(APPEND failures "\n  README.txt holds a byte above 127, which a console shows garbled")
    break()
  endif()
  set(previous ${byte})
endforeach()
if(lines GREATER 150)
  string(APPEND failures "\n  README.txt has ${lines} lines: it is meant to be short")
endif()

file(READ ${unpacked}/${NAME}/README.txt text)
# What a Windows user needs: the program's name, how to run it from a console, the modern form
# (folders, archives, -o) before the classic one and its switches, and where the full README
# is. Nothing of building on Linux.
foreach(wanted "wadroll.exe" "Command Prompt" "folder" ".zip" " -o " "/ASC" "/HTM" "/TIDY" "/UTF8"
        "/LINT" "README.md")
  string(FIND "${text}" "${wanted}" at)
  if(at EQUAL -1)
    string(APPEND failures "\n  README.txt does not mention ${wanted}")
  endif()
endforeach()
string(FIND "${text}" " -o " modern)
string(FIND "${text}" "/ASC" classic)
if(modern GREATER classic)
  string(APPEND failures "\n  README.txt tells of the classic form before the modern one")
endif()
foreach(unwanted "make demo" "make check" "apt-get" "g++" "CMake")
  string(FIND "${text}" "${unwanted}" at)
  if(NOT at EQUAL -1)
    string(APPEND failures "\n  README.txt tells of ${unwanted}, which is for building on Linux")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "the archive ${ARCHIVE} is not as a Windows user needs it:${failures}")
endif()
message(STATUS "${ARCHIVE}: README.txt of ${lines} lines, the program and the examples")
