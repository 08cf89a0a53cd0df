#pragma once

#include <string>
#include <vector>

#include "SubstitutionTable.h"

namespace sorvel::recode {

// Maps the INPUTs, as one stream, through the table into OUTPUT ("-" is
// standard output); throws FileFailure. An OUTPUT that is one of the INPUTs
// is replaced only once all of them are read.
void Convert(const std::vector<std::string>& inputs, const std::string& output,
             const SubstitutionTable& table);

}  // namespace sorvel::recode
