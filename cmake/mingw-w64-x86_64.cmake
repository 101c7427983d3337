# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (GCC, POSIX threads, for std::thread and
# std::mutex). Used for the Qt build that scripts/windows caches and for the programs themselves.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_target x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${mingw_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_target}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_target}-windres)

# Libraries and headers come from the mingw sysroot and the cross-built Qt only, never from the
# build machine; its programs (moc, rcc, uic) come from the host Qt through QT_HOST_PATH.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The cross-built Qt (scripts/windows names its cache folder here); read from the environment because
# CMake reads this file again, without the cache's variables, for every compile test.
if(DEFINED ENV{ANTICOAG_WINDOWS_QT})
    list(APPEND CMAKE_FIND_ROOT_PATH $ENV{ANTICOAG_WINDOWS_QT})
    list(APPEND CMAKE_PREFIX_PATH $ENV{ANTICOAG_WINDOWS_QT})
endif()
