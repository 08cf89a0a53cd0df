#include "RecodeChain.h"

#include <algorithm>
#include <memory>
#include <string>

#include "ByteMap.h"
#include "RecodeStream.h"

namespace sorvel {
namespace {

// Maps what is written through one more table before passing it on.
constexpr std::size_t kMaxImage = std::size_t{4} << 20;

class RecodingSink : public ByteSink {
 public:
  RecodingSink(const SubstitutionTable& table, ByteSink& next) : recoder_(table), next_(next) {}
  void Write(std::span<const std::uint8_t> bytes) override {
    // Pieces whose image stays within a few MiB however far the table expands.
    const std::size_t piece = std::max<std::size_t>(1, kMaxImage / recoder_.MaxExpansion());
    for (std::size_t at = 0; at < bytes.size() && !recoder_.ended(); at += piece) {
      mapped_.clear();
      recoder_.Feed(bytes.subspan(at, std::min(piece, bytes.size() - at)), mapped_);
      next_.Write({reinterpret_cast<const std::uint8_t*>(mapped_.data()), mapped_.size()});
    }
  }

 private:
  StreamRecoder recoder_;
  ByteSink& next_;
  std::string mapped_;
};

}  // namespace

std::optional<std::uint64_t> RecodeChain(ByteSource& input, ByteSink& output,
                                         const std::vector<const SubstitutionTable*>& tables) {
  if (tables.empty()) {
    const auto none = std::make_unique<SubstitutionTable>();
    return RecodeStream(input, output, *none);
  }
  std::vector<std::unique_ptr<RecodingSink>> stages;
  ByteSink* sink = &output;
  for (std::size_t i = tables.size(); i-- > 1;) {
    stages.push_back(std::make_unique<RecodingSink>(*tables[i], *sink));
    sink = stages.back().get();
  }
  return RecodeStream(input, *sink, *tables.front());
}

}  // namespace sorvel
