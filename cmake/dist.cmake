# Makes the Windows release archive; run by the `dist` target of cmake/windows.cmake:
#   cmake -DSOURCE_DIR=... -DPROGRAM=.../wadroll.exe -DSTAGE=... -DNAME=wadroll-X.Y.Z-windows-x64
#         -DARCHIVE=.../NAME.zip -P dist.cmake
# The archive holds one folder: the program, a README for Windows users as a text file with CR LF
# line ends (so that Notepad of any age shows it as lines), and the example description files
# with their list, and the licence notices of the libraries in the program (licences/).
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/${NAME}/examples)

file(COPY ${PROGRAM} DESTINATION ${STAGE}/${NAME})

# The README for Windows users, not the project's README.md, whose set-up is for building on
# Linux. It is ASCII, so that `type README.txt` in a console shows it as Notepad does.
file(READ ${SOURCE_DIR}/docs/README-windows.txt readme)
string(REPLACE "\r\n" "\n" readme "${readme}")
string(REPLACE "\n" "\r\n" readme "${readme}")
file(WRITE ${STAGE}/${NAME}/README.txt "${readme}")

# The description files and the list keep their bytes: they are the DOS files the program reads.
# demo.sh is the POSIX shell's way of running them, and the dot files are git's, so they stay out.
file(GLOB examples ${SOURCE_DIR}/examples/*)
list(FILTER examples EXCLUDE REGEX "(\\.sh|/\\.[^/]*)$")
file(COPY ${examples} DESTINATION ${STAGE}/${NAME}/examples)

# The program's own licence, and the notices of the libraries linked into it: libarchive,
# liblzma, bzip2 and zlib.
file(READ ${SOURCE_DIR}/LICENSE licence)
string(REPLACE "\n" "\r\n" licence "${licence}")
file(WRITE ${STAGE}/${NAME}/LICENSE.txt "${licence}")
if(DEFINED LICENCES)
  file(GLOB notices ${LICENCES}/*.txt)
  file(COPY ${notices} DESTINATION ${STAGE}/${NAME}/licences)
endif()

file(REMOVE ${ARCHIVE})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ARCHIVE} --format=zip ${NAME}
  WORKING_DIRECTORY ${STAGE}
  COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "wrote ${ARCHIVE}")
