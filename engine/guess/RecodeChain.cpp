/*
 * Chains tables in one pass: RecodeStream applies the first, and each later one sits in a sink
 * that hands its bytes on to the next, the last to the output.
 */
#include "RecodeChain.h"

#include <memory>

#include "ByteMap.h"
#include "RecodeStream.h"

namespace sorvel {
namespace {

// Maps what is written through one more table before passing it on.
class RecodingSink : public ByteSink {
 public:
  RecodingSink(const SubstitutionTable& table, ByteSink& next) : recoder_(table), next_(next) {}
  void Write(std::span<const std::uint8_t> bytes) override { recoder_.FeedTo(bytes, next_); }

 private:
  StreamRecoder recoder_;
  ByteSink& next_;
};

}  // namespace

std::optional<std::uint64_t> RecodeChain(ByteSource& input, ByteSink& output,
                                         const std::vector<const SubstitutionTable*>& tables) {
  if (tables.empty()) {
    const auto none = std::make_unique<SubstitutionTable>();
    return RecodeStream(input, output, *none);
  }
  // The stages refer to each other by reference, so each has its own allocation and stays put when
  // the vector grows.
  std::vector<std::unique_ptr<RecodingSink>> stages;
  ByteSink* sink = &output;
  // Built from the back, since a stage needs its successor: of three tables, i takes 2, then 1,
  // and table 0 is left to RecodeStream.
  for (std::size_t i = tables.size(); i-- > 1;) {
    stages.push_back(std::make_unique<RecodingSink>(*tables[i], *sink));
    sink = stages.back().get();
  }
  return RecodeStream(input, *sink, *tables.front());
}

}  // namespace sorvel
