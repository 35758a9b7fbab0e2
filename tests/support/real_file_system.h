// The platform's own RealFileSystem, for tests that read real files through the program's file
// layer on either system.
#pragma once

#ifdef _WIN32
#include "windows/file_system.h"
#else
#include "posix/file_system.h"
#endif
