#pragma once
// What the ratio stage of a CT ratio test measured, sample by sample: index 0 is the sample at
// the preliminary level, index k (1 to 10) ratio step k. The arrays keep their raw-data names,
// under which the CT workbook lists them.

#include <array>

namespace eval {

struct RatioStageData {
    static constexpr int kSamples = 11;
    std::array<float, kSamples> bbdy{};           // target level (EMF) of each sample [V]
    std::array<float, kSamples> bbdyjsz{};        // amplitude sent after regulation [V]
    std::array<float, kSamples> bbisndl{};        // exciting current of each sample [A]
    std::array<float, kSamples> bbisnuixwtime{};  // first phase time of each sample
    std::array<float, kSamples> bbisndlgltime{};  // second phase time of each sample
    std::array<float, 10> bbisndy{};              // secondary terminal voltage per sample [V]
    float bbipndy = 0;                            // primary voltage of the last sample [V]
};

}  // namespace eval
