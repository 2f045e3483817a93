#pragma once
// What eval_bench prints after the benchmark library's table: a benchmark with figures over its
// runs adds its printer here the first time it runs.

#include <functional>
#include <vector>

namespace bench {

inline std::vector<std::function<void()>>& after_run() {
    static std::vector<std::function<void()>> printers;
    return printers;
}

}  // namespace bench
