# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (POSIX threads, so
# std::thread and std::mutex work). Used for the Windows dependencies and for
# the programs themselves; see tools/windows/.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(KSP_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KSP_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KSP_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KSP_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${KSP_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${KSP_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the MinGW sysroot and the prefixes named in
# CMAKE_PREFIX_PATH / CMAKE_FIND_ROOT_PATH; programs (moc, rcc, ...) from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KSP_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must look only at Windows .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "")

# Prefixes given on the command line (the Windows dependencies) are roots too,
# otherwise the ONLY modes above would look for them inside the sysroot.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
