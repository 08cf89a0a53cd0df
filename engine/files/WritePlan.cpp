// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/WritePlan.h"

namespace sorvel {

WriteWay DecideWay(const TargetFacts& facts) {
  // A dangling link: the file it names is created through it.
  if (!facts.exists) return facts.link ? WriteWay::kInPlace : WriteWay::kRename;
  if (!facts.regular) return WriteWay::kDirect;
  const bool renameKeepsTheFile = !facts.link && !facts.hardLinked && facts.newFileBeside &&
                                  facts.ownerKept && facts.attributesKept;
  return renameKeepsTheFile ? WriteWay::kRename : WriteWay::kInPlace;
}

}  // namespace sorvel
