// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <span>
#include <string>

#include "UserHome.h"
#include "files/FileReplacement.h"
#include "files/TempFile.h"
#include "io/Failure.h"

// What the tests of writing a user's file share.
namespace sorvel {

inline std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Writes `content` to `target` whole; the failure text, or "" on success.
inline std::string Replace(const std::string& target, const std::string& content,
                           WriteRules rules = {}) {
  try {
    FileReplacement file(target, rules);
    file.Write(Bytes(content));
    file.Commit();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "";
}

inline ino_t InodeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

class FileWriting : public UserHome {
 protected:
  void TearDown() override {
    TempFile::AllowUnnamed(true);
    UserHome::TearDown();
  }
};

}  // namespace sorvel
