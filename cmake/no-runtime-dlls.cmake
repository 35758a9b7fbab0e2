# Fails when a Windows program of the build folder needs one of mingw-w64's own runtime DLLs
# (libstdc++-6, libgcc_s_seh-1, libwinpthread-1), which a user's Windows does not have: the
# static link flags of the toolchain file are what keep them out.
#   cmake -DOBJDUMP=... -DBUILD_DIR=... -P no-runtime-dlls.cmake
file(GLOB programs ${BUILD_DIR}/*.exe)
if(NOT programs)
  message(FATAL_ERROR "no .exe in ${BUILD_DIR}")
endif()
set(failures "")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE headers
    COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  foreach(import IN LISTS imports)
    if(import MATCHES "lib(stdc\\+\\+|gcc_s|winpthread)")
      string(APPEND failures "\n  ${program} needs ${import}")
    endif()
  endforeach()
  message(STATUS "${program}: ${imports}")
endforeach()
if(failures)
  message(FATAL_ERROR "programs that would not start on Windows without extra DLLs:${failures}")
endif()
