# Cross build for 64-bit ARM with Debian's cross compiler, against the arm64 development packages
# installed beside the machine's own (multiarch); programs built here run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# pkg-config reads the arm64 package files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Test programs, and their discovery, run through the emulator; the arm64 loader and libraries
# are where multiarch put them, so it needs no root of its own.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)

set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
