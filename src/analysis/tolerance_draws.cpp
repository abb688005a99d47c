#include "analysis/tolerance_draws.h"

#include <cmath>

namespace tarvo {
namespace {

constexpr double kTruncationSigmas = 3;

std::seed_seq seedsequence(std::uint64_t seed, std::int64_t block) {
    const auto unsignedBlock = static_cast<std::uint64_t>(block);
    return std::seed_seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                         static_cast<std::uint32_t>(unsignedBlock), static_cast<std::uint32_t>(unsignedBlock >> 32)};
}

}  // namespace

DrawBlock::DrawBlock(std::uint64_t seed, ToleranceDistribution distribution, std::int64_t block)
    : distribution_(distribution) {
    std::seed_seq sequence = seedsequence(seed, block);
    engine_.seed(sequence);
}

void DrawBlock::next(double* variates, int elementCount) {
    for (int k = 0; k < elementCount; ++k) {
        if (distribution_ == ToleranceDistribution::Uniform) {
            variates[k] = uniform_(engine_);
        } else {
            double z = normal_(engine_);
            while (std::fabs(z) > kTruncationSigmas) z = normal_(engine_);
            variates[k] = z / kTruncationSigmas;
        }
    }
}

}  // namespace tarvo
