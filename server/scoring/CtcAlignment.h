#pragma once

#include "NeuralModels.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace koutou {

// One target token of a forced alignment.
struct CtcTargetToken
{
    static constexpr int kAny = -1;
    int token = 0;         // kAny: any token, held over any number of frames
    bool optional = false; // the path may pass it (a word separator)
    // For kAny: tokens it may not take (bit i: token i, tokens 0..63), so
    // that it stands for any speech but the given letters.
    std::uint64_t excluded = 0;
};

// Where the forced alignment put one target token: the frames it is
// emitted on, and the stretch of frames it answers for (its own frames with
// half of the blank frames on either side, so that the stretches of all
// tokens tile the recording). firstFrame -1: an optional token passed over.
struct CtcAlignedToken
{
    int firstFrame = -1;
    int lastFrame = -1;
    int regionStart = 0;
    int regionEnd = 0; // exclusive
    // The alignment's path against the best token of each frame over the
    // region, summed (0 when every frame's best token is on the path,
    // negative otherwise).
    double pathCost = 0;
};

struct CtcAlignment
{
    bool ok = false;                     // false: the recording is too short for the target
    double logLikelihood = 0;            // of the best path
    std::vector<CtcAlignedToken> tokens; // one per target token
};

// The most likely CTC path through the target (Viterbi): blanks may come
// before, between and after the target tokens, a token may repeat over
// frames, two equal tokens in a row need a blank between them, and an
// optional token may be left out. A kAny token stands for any stretch of
// speech: each of its frames takes that frame's best token (of those it
// does not exclude).
CtcAlignment ctcForcedAlignment(const CtcPosteriors &posteriors,
                                const std::vector<CtcTargetToken> &target, int blank);

} // namespace koutou
