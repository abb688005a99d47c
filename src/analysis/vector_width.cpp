#include "analysis/vector_width.h"

namespace tarvo {

int vectorlanes() {
    static const int lanes = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")) return 8;
        if (__builtin_cpu_supports("avx2")) return 4;
        return 2;
    }();
    return lanes;
}

}  // namespace tarvo
