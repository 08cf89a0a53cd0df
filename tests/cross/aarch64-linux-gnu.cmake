# SPDX-License-Identifier: GPL-3.0-or-later
# Builds for 64-bit Arm with Debian's cross compiler (g++-aarch64-linux-gnu,
# libc6-dev-arm64-cross) and runs what it built under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(sorvel_sysroot /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${sorvel_sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${sorvel_sysroot})
