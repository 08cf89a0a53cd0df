// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A small file system of the test's own at `folder`, in a mount namespace of
// the test process's own, where the machine allows mounting: a tmpfs of
// `size` (a mount option such as "64k"), or an ext2 image of that many KiB,
// which has no fallocate. False where it cannot be had.
bool MountSmallDisk(const char* folder, const char* size);
bool MountSmallExt2Disk(const char* folder, int kibibytes);
// The same with ext4, which reserves room (fallocate).
bool MountSmallExt4Disk(const char* folder, int kibibytes);
void UnmountSmallDisk(const char* folder);
