#pragma once

namespace quarlen::test {

// This process's id, to keep the scratch files of test programs that run side by side apart.
int process_id();

}  // namespace quarlen::test
