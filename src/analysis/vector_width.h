#pragma once

namespace tarvo {

// The widest vectors of doubles this processor runs, in lanes: 8 with AVX-512 (F and DQ),
// 4 with AVX2, else the 2 of SSE2 that every x86-64 has. Asked of the processor once.
//
// The kernels that use it are compiled once per width with GCC's target attribute and
// the caller picks one by this answer, so the program runs on any x86-64. No width uses
// fused multiply-add: every lane rounds each product and sum as a scalar double would, so
// the numbers are the same whatever the width.
int vectorlanes();

}  // namespace tarvo
