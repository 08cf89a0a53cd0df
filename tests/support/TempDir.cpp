// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempDir.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

// Gives a test a unique folder and makes it the current one, with helpers to read, write, find and
// count files. The constructor remembers the old current folder; the destructor returns there,
// takes back ownership and rights, then removes the tree, ignoring errors.
TempDir::TempDir() : previous_(fs::current_path()) {
  std::string name = (fs::temp_directory_path() / "sorvel-test-XXXXXX").string();
  if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
  path_ = name;
  fs::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
  // Take back what a test gave to another user and any right it took away, so
  // everything can go even where the process has given up overriding rights.
  const auto reclaim = [](const fs::path& path, bool directory) {
    std::error_code ignored;
    [[maybe_unused]] const int owned = lchown(path.c_str(), geteuid(), getegid());
    if (directory) fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
  };
  // The top folder comes first, since the walk below cannot list it without its rights.
  reclaim(path_, true);
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // is_directory follows links, so links are ruled out: setting permissions through one would
    // change its target, perhaps outside this tree. Each folder is reclaimed before the iterator
    // steps into it.
    reclaim(it->path(), it->is_directory(ignored) && !it->is_symlink(ignored));
  }
  fs::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  // The link itself is examined, so a link whose target is gone still counts as existing.
  return fs::exists(fs::symlink_status(path, ignored));
}

int CountTempFiles(const std::string& prefix) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
    if (entry.path().filename().string().starts_with(prefix)) ++count;
  }
  return count;
}
