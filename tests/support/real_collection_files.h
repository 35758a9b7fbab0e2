// The platform's own RealCollectionFiles, for tests that read real files through the modern
// form's file layer on either system.
#pragma once

#ifdef _WIN32
#include "windows/collection_files.h"
#else
#include "posix/collection_files.h"
#endif
