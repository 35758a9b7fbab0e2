# Makes the Windows release archive; run by the `dist` target of cmake/windows.cmake:
#   cmake -DSOURCE_DIR=... -DPROGRAM=.../wadroll.exe -DSTAGE=... -DNAME=wadroll-X.Y.Z-windows-x64
#         -DARCHIVE=.../NAME.zip -P dist.cmake
# The archive holds one folder: the program, the README as a text file with CR LF line ends (so
# that Notepad of any age shows it as lines), and the example description files with their list.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/${NAME}/examples)

file(COPY ${PROGRAM} DESTINATION ${STAGE}/${NAME})

# The README is UTF-8 (its sample listings draw lines); the byte-order mark tells Notepad so.
file(READ ${SOURCE_DIR}/README.md readme)
string(REPLACE "\r\n" "\n" readme "${readme}")
string(REPLACE "\n" "\r\n" readme "${readme}")
string(ASCII 239 187 191 utf8_byte_order_mark)
file(WRITE ${STAGE}/${NAME}/README.txt "${utf8_byte_order_mark}${readme}")

# The description files and the list keep their bytes: they are the DOS files the program reads.
# demo.sh is the POSIX shell's way of running them, and the dot files are git's, so they stay out.
file(GLOB examples ${SOURCE_DIR}/examples/*)
list(FILTER examples EXCLUDE REGEX "(\\.sh|/\\.[^/]*)$")
file(COPY ${examples} DESTINATION ${STAGE}/${NAME}/examples)

file(REMOVE ${ARCHIVE})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ARCHIVE} --format=zip ${NAME}
  WORKING_DIRECTORY ${STAGE}
  COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "wrote ${ARCHIVE}")
