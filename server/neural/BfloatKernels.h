#pragma once

#include <cstdint>

namespace koutou::neural {

class PartTeam;

// The inner loops of the language model, written for the vector units of
// the machine it runs on: AVX-512 with its bfloat16 dot products, AVX-512
// or AVX2 with FMA when the processor has them (checked at run time), else
// plain loops. Every path accumulates in float32.
namespace kernels {

enum class Path
{
    Best,
    Avx512Bf16,
    Avx512,
    Avx2,
    Plain
};

// Whether this processor runs `path` (Best and Plain: always).
bool supported(Path path);
// The path Best stands for here.
Path bestPath();
const char *nameOf(Path path);
// Whether the path rounds the inputs of a product to bfloat16 first (the
// processor's bfloat16 dot products take both sides in bfloat16).
bool roundsInputs(Path path);

// y[rows, outputs] = x[rows, inner] · weightsᵀ, with the weights as the
// rows of a linear layer ([outputs, inner], bfloat16 bits) and x and y in
// float32, all rows contiguous. The outputs are split among the team's
// threads (none: the caller's thread alone); each block of weights is
// read once for up to four rows of x.
void bfloatMatmul(const float *x, std::int64_t rows, std::int64_t inner,
                  const std::uint16_t *weights, std::int64_t outputs, float *y,
                  PartTeam *team = nullptr, Path path = Path::Best);

// Σ a[i]·b[i].
float dot(const float *a, const float *b, std::int64_t n, Path path = Path::Best);
// y[i] += scale · x[i].
void addScaled(float *y, const float *x, float scale, std::int64_t n, Path path = Path::Best);
// One head of attention: the softmax of scale · (query · keys[t]) over the
// `count` rows of keys (each `d` floats), and the rows of values mixed by
// it, into out[d]. `weights` is scratch of `count` floats.
void attendHead(const float *query, const float *keys, const float *values, std::int64_t count,
                std::int64_t d, float scale, float *out, float *weights, Path path = Path::Best);

} // namespace kernels
} // namespace koutou::neural
