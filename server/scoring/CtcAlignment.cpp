/*
 * Finds the most likely assignment of audio frames to a known token sequence, by a Viterbi search
 * over CTC states. The tokens are interleaved with blanks, a forward pass keeps the best score and
 * a back pointer per frame and state, and a walk back from the best end state recovers the path.
 * From that path each token gets its first and last frame, a region that includes neighbouring
 * blanks, and a cost against the best choice per frame.
 */
#include "CtcAlignment.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace koutou {

namespace {

// Marks a state that no path has reached; adding to it would keep it infinite.
constexpr double kImpossible = -std::numeric_limits<double>::infinity();

} // namespace

CtcAlignment ctcForcedAlignment(const CtcPosteriors &posteriors,
                                const std::vector<CtcTargetToken> &target, int blank)
{
    CtcAlignment result;
    const int frames = posteriors.frames;
    // A blank before, between and after the tokens: 3 tokens give 7 states, 0 to 6.
    const int states = 2 * static_cast<int>(target.size()) + 1;
    if (target.empty() || frames <= 0 || posteriors.tokens <= 0 ||
        posteriors.logProbs.size() != static_cast<std::size_t>(frames) * posteriors.tokens) {
        return result;
    }
    // State s: even = a blank, odd = target token (s - 1) / 2.
    const auto tokenOf = [&](int s) { return s % 2 == 0 ? blank : target[(s - 1) / 2].token; };
    // Best score in a frame outside the excluded set. The mask has 64 bits, so tokens from 64 on
    // cannot be excluded, and the test keeps the shift within range.
    const auto bestExcept = [&](int t, std::uint64_t excluded) {
        float best = -std::numeric_limits<float>::infinity();
        for (int token = 0; token < posteriors.tokens; ++token) {
            if (token >= 64 || (excluded & (std::uint64_t(1) << token)) == 0) {
                best = std::max(best, posteriors.at(t, token));
            }
        }
        return best;
    };
    const auto emission = [&](int t, int s) {
        const int token = tokenOf(s);
        if (token != CtcTargetToken::kAny) {
            return posteriors.at(t, token);
        }
        // A wildcard takes the best token of each frame anew, so it may stand for different sounds
        // along its stretch.
        const std::uint64_t excluded = target[(s - 1) / 2].excluded;
        return excluded == 0 ? posteriors.best(t) : bestExcept(t, excluded);
    };
    const auto optionalState = [&](int s) { return s % 2 == 1 && target[(s - 1) / 2].optional; };

    // The states a path may come from into s (besides staying).
    std::vector<std::vector<int>> from(static_cast<std::size_t>(states));
    for (int s = 0; s < states; ++s) {
        auto &in = from[static_cast<std::size_t>(s)];
        if (s >= 1) {
            in.push_back(s - 1);
        }
        // Two equal tokens in a row need a blank between them, or they would merge into one. For a
        // doubled token, state 3 is entered only from state 2, so at least 3 frames are needed.
        if (s % 2 == 1 && s >= 3 && tokenOf(s) != tokenOf(s - 2)) {
            in.push_back(s - 2);
        }
        // Passing over an optional token k: its blank before leads on to its
        // blank after or the next token, the token before it to the next.
        if (s % 2 == 0 && s >= 2 && optionalState(s - 1)) {
            in.push_back(s - 2);
        }
        // For token state 5 with token state 3 optional, the path may come from blank 2 or, if the
        // tokens differ, straight from state 1.
        if (s % 2 == 1 && s >= 3 && optionalState(s - 2)) {
            in.push_back(s - 3);
            if (s >= 5 && tokenOf(s) != tokenOf(s - 4)) {
                in.push_back(s - 4);
            }
        }
    }

    std::vector<double> score(static_cast<std::size_t>(states), kImpossible);
    std::vector<double> next(static_cast<std::size_t>(states));
    // Back pointers as the distance to the state the path came from.
    std::vector<std::uint8_t> back(static_cast<std::size_t>(frames) * states, 0);
    // A path starts in the leading blank or in the first token.
    score[0] = posteriors.at(0, blank);
    score[1] = emission(0, 1);
    // If the first token is optional, a path may also start behind it, in the next blank or the
    // second token.
    if (optionalState(1) && states > 3) {
        score[2] = score[0];
        score[3] = emission(0, 3);
        back[2] = 0;
    }
    for (int t = 1; t < frames; ++t) {
        for (int s = 0; s < states; ++s) {
            double bestScore = score[static_cast<std::size_t>(s)];
            int bestFrom = s;
            for (const int f : from[static_cast<std::size_t>(s)]) {
                // The strict comparison makes a tie stay in the same state.
                if (score[static_cast<std::size_t>(f)] > bestScore) {
                    bestScore = score[static_cast<std::size_t>(f)];
                    bestFrom = f;
                }
            }
            next[static_cast<std::size_t>(s)] =
                bestScore == kImpossible ? kImpossible : bestScore + emission(t, s);
            // The largest step back is 4 states, so one byte per frame and state is enough.
            back[static_cast<std::size_t>(t) * states + s] =
                static_cast<std::uint8_t>(s - bestFrom);
        }
        // Scores of frame t depend only on frame t - 1, so two rows are swapped instead of keeping
        // one per frame.
        std::swap(score, next);
    }

    // A path ends in the last blank or the last token, or before that token if it is optional.
    std::vector<int> ends = {states - 1, states - 2};
    if (optionalState(states - 2) && states >= 5) {
        ends.push_back(states - 3);
        ends.push_back(states - 4);
    }
    int end = -1;
    for (const int s : ends) {
        if (score[static_cast<std::size_t>(s)] != kImpossible &&
            (end < 0 ||
             score[static_cast<std::size_t>(s)] > score[static_cast<std::size_t>(end)])) {
            end = s;
        }
    }
    // Too few frames for the required tokens and blanks leave no end reachable, and the result is
    // returned without ok set.
    if (end < 0) {
        return result;
    }
    result.ok = true;
    result.logLikelihood = score[static_cast<std::size_t>(end)];

    std::vector<int> path(static_cast<std::size_t>(frames));
    for (int t = frames - 1, s = end; t >= 0; --t) {
        path[static_cast<std::size_t>(t)] = s;
        // The pointer stored at frame t leads to the state at t - 1.
        s -= back[static_cast<std::size_t>(t) * states + s];
    }

    result.tokens.resize(target.size());
    for (int t = 0; t < frames; ++t) {
        const int s = path[static_cast<std::size_t>(t)];
        if (s % 2 == 1) {
            CtcAlignedToken &token = result.tokens[static_cast<std::size_t>((s - 1) / 2)];
            if (token.firstFrame < 0) {
                token.firstFrame = t;
            }
            token.lastFrame = t;
        }
    }
    // Regions: the blank frames between two emitted tokens are split halfway.
    int previousLast = -1;
    CtcAlignedToken *previous = nullptr;
    for (CtcAlignedToken &token : result.tokens) {
        if (token.firstFrame < 0) {
            continue;
        }
        // With the last token ending at frame 4 and this one starting at 8, the border is (5 + 8 +
        // 1) / 2 = 7: frames 5 and 6 go to the earlier token, 7 to this one. The first region
        // starts at frame 0.
        token.regionStart = previous ? (previousLast + 1 + token.firstFrame + 1) / 2 : 0;
        if (previous) {
            previous->regionEnd = token.regionStart;
        }
        previous = &token;
        previousLast = token.lastFrame;
    }
    if (previous) {
        previous->regionEnd = frames;
    }
    for (CtcAlignedToken &token : result.tokens) {
        // An optional token that was passed over has no frames and gets an empty region.
        if (token.firstFrame < 0) {
            token.regionStart = token.regionEnd = 0;
            continue;
        }
        double cost = 0;
        for (int t = token.regionStart; t < token.regionEnd; ++t) {
            const int s = path[static_cast<std::size_t>(t)];
            // Blank frames in the region count too, since the emission is that of the path's
            // state.
            cost += emission(t, s) - posteriors.best(t);
        }
        token.pathCost = cost;
    }
    return result;
}

} // namespace koutou
