// SPDX-License-Identifier: GPL-3.0-or-later
#include "SmallDisk.h"

#include <sched.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Mounts small file systems for tests: a tmpfs directly, ext2 and ext4 from an image file by a
// shell command. Both ways first create the folder and enter a new mount namespace.
bool OwnMountNamespace(const char* folder) {
  std::filesystem::create_directory(folder);
  // The new namespace can still share mount events with the old one; making everything private
  // keeps later mounts from spreading back.
  return unshare(CLONE_NEWNS) == 0 &&
         mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool MountImage(const char* folder, int kibibytes, const char* type) {
  if (!OwnMountNamespace(folder)) return false;
  const std::string image = std::string(folder) + ".img";
  // For folder "disk" the image is "disk.img"; -F lets mkfs take a plain file, and lost+found goes
  // so the folder starts empty.
  const std::string command = "truncate -s " + std::to_string(kibibytes) + "K " + image +
                              " && mkfs." + type + " -q -F " + image +
                              " >/dev/null 2>&1 && mount -o loop " + image + " " + folder +
                              " 2>/dev/null && rm -rf " + folder + "/lost+found";
  return std::system(command.c_str()) == 0;
}

}  // namespace

bool MountSmallDisk(const char* folder, const char* size) {
  const std::string options = std::string("size=") + size;
  return OwnMountNamespace(folder) && mount("tmpfs", folder, "tmpfs", 0, options.c_str()) == 0;
}

bool MountSmallExt2Disk(const char* folder, int kibibytes) {
  return MountImage(folder, kibibytes, "ext2");
}

bool MountSmallExt4Disk(const char* folder, int kibibytes) {
  return MountImage(folder, kibibytes, "ext4");
}

// MNT_DETACH unhooks the folder at once, even while files there are open.
void UnmountSmallDisk(const char* folder) { umount2(folder, MNT_DETACH); }
