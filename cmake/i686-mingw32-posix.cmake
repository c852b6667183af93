# The same cross build with the posix thread variant, whose libstdc++ has the std::mutex that
# GoogleTest needs: for the test programs only.
include(${CMAKE_CURRENT_LIST_DIR}/i686-mingw32.cmake)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
