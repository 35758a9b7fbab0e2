// The platform's own RealFileSystem, for tests that read real files through the program's file
// layer on either system.
#pragma once

#ifdef _WIN32
#include "platform/windows/file_system.h"
#else
#include "platform/posix/file_system.h"
#endif
