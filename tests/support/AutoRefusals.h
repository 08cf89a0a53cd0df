#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Charsets.h"

// Inputs that no table makes Cyrillic, or no better than another, and the
// reason --auto gives for refusing each: the engine's choice and the tool's
// message are held to the same table.
struct AutoRefusal {
  const char* what;
  std::string input;
  const char* reason;
};

inline std::vector<AutoRefusal> AutoRefusals() {
  const char* const notCyrillic = "no result is Cyrillic text";
  const char* const notProse = "no result reads as Russian or Ukrainian text";
  std::mt19937 random(7);
  std::string noise(400, '\0');
  for (char& c : noise) c = static_cast<char>(random() % 255 + 1);
  std::replace(noise.begin(), noise.end(), '\x1a', '\x1b');
  std::string oddBytes;
  for (unsigned i = 0; i < 300; ++i) oddBytes += static_cast<char>((i * 167 + 13) % 256 | 1);
  return {
      {"Latin pangram", "The quick brown fox jumps over the lazy dog, and then it rests.",
       notCyrillic},
      {"Latin prose", "It was a bright cold day in April, and the clocks were striking.\n",
       notCyrillic},
      {"random bytes", noise, notProse},
      {"odd bytes in a fixed step", oddBytes, notProse},
      {"empty", "", "the input is empty"},
      {"one letter", EncodeAs("ж", "CP1251"), notProse},
  };
}
