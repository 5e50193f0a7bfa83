/*
 * Multiplies float rows by weight rows stored as bfloat16, and computes dot products, scaled sums
 * and one attention head, each in a plain version and, on x86, in AVX2 and AVX-512 versions. The
 * public functions take a Path, resolve it to one this processor can run and dispatch to that
 * version. A product is cut into parts of weight rows for the team, then into passes and blocks
 * for the cache, then into small tiles whose sums stay in registers. The parts share the inputs
 * read-only and write separate columns of y, so they need no locking.
 */
#include "BfloatKernels.h"

#include "PartTeam.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KOUTOU_X86 1
#endif

namespace koutou::neural::kernels {

namespace {

// A bfloat16 is the upper half of a 32-bit float, so shifting it up by 16 widens it exactly:
// 0x3fc0 becomes 0x3fc00000, which is 1.5. memcpy moves the bits without breaking the aliasing
// rules.
inline float widen(std::uint16_t bits)
{
    const std::uint32_t word = static_cast<std::uint32_t>(bits) << 16;
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

// Rows [rowBegin, rowEnd) of x against weight rows [outBegin, outEnd).
using Block = void (*)(const float *x, std::int64_t rowBegin, std::int64_t rowEnd,
                       std::int64_t inner, const std::uint16_t *weights, std::int64_t outBegin,
                       std::int64_t outEnd, float *y, std::int64_t outputs);

// Here m and n are positions in the whole product, not in the block, so calls on separate ranges
// can fill the same y. Each call writes complete sums over inner and adds nothing to what y held
// before.
void plainBlock(const float *x, std::int64_t rowBegin, std::int64_t rowEnd, std::int64_t inner,
                const std::uint16_t *weights, std::int64_t outBegin, std::int64_t outEnd, float *y,
                std::int64_t outputs)
{
    for (std::int64_t n = outBegin; n < outEnd; ++n) {
        const std::uint16_t *w = weights + n * inner;
        for (std::int64_t m = rowBegin; m < rowEnd; ++m) {
            const float *xm = x + m * inner;
            float sum = 0.0f;
            for (std::int64_t k = 0; k < inner; ++k) {
                sum += xm[k] * widen(w[k]);
            }
            y[m * outputs + n] = sum;
        }
    }
}

float plainDot(const float *a, const float *b, std::int64_t n)
{
    float sum = 0.0f;
    for (std::int64_t i = 0; i < n; ++i) {
        sum += a[i] * b[i];
    }
    return sum;
}

void plainAddScaled(float *y, const float *x, float scale, std::int64_t n)
{
    for (std::int64_t i = 0; i < n; ++i) {
        y[i] += scale * x[i];
    }
}

#ifdef KOUTOU_X86

// Rounds by adding just under half of the last kept bit, or exactly half when that bit is odd. The
// tie 0x3f808000 becomes 0x3f80ffff and gives 0x3f80; the tie 0x3f818000 becomes 0x3f820000 and
// gives 0x3f82. A finite value too large for bfloat16 carries into the exponent and gives
// infinity.
std::uint16_t narrowed(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // NaN has to leave before the addition: 0x7f800001 would round to infinity, and 0x7fffffff
    // would carry into the sign bit and come out as minus zero.
    if ((bits & 0x7fffffffu) > 0x7f800000u) {
        return 0x7fc0; // NaN
    }
    bits += 0x7fffu + ((bits >> 16) & 1u); // to nearest, ties to even
    return static_cast<std::uint16_t>(bits >> 16);
}

// ---- AVX-512 with bfloat16 dot products: x rounded to bfloat16 once per
// product, 32 products of pairs a vector instruction, tiles of 4 rows × 4
// weight rows.

#define KOUTOU_BF16_TARGET __attribute__((target("avx512f,avx512bw,avx512bf16")))

// Copies rows spaced inner apart into rows spaced stride apart. The stride must be a multiple of
// 32 and at least inner, because the tiles load whole vectors of 32 from the result.
KOUTOU_BF16_TARGET void narrowRows(const float *x, std::int64_t rows, std::int64_t inner,
                                   std::int64_t stride, std::uint16_t *out)
{
    for (std::int64_t m = 0; m < rows; ++m) {
        const float *from = x + m * inner;
        std::uint16_t *to = out + m * stride;
        std::int64_t i = 0;
        for (; i + 32 <= inner; i += 32) {
            // The intrinsic puts its second argument in the lower half of the result, so the later
            // 16 floats are passed first to keep the order.
            const __m512bh pairs =
                _mm512_cvtne2ps_pbh(_mm512_loadu_ps(from + i + 16), _mm512_loadu_ps(from + i));
            _mm512_storeu_si512(to + i, reinterpret_cast<const __m512i &>(pairs));
        }
        for (; i < inner; ++i) {
            to[i] = narrowed(from[i]);
        }
        // Zeros up to the stride make the last vector of a row readable and add nothing to its
        // sums.
        for (; i < stride; ++i) {
            to[i] = 0;
        }
    }
}

// One step of 32 columns. Each of the 16 float lanes of an accumulator gains two products of
// neighbouring columns, so the lanes mean nothing singly until the tile adds them together.
template<int MR, int NR>
KOUTOU_BF16_TARGET inline void accumulateBf16(__m512 (&acc)[MR][NR], const std::uint16_t *x,
                                              std::int64_t stride, std::int64_t k,
                                              const __m512i (&wv)[NR])
{
    for (int m = 0; m < MR; ++m) {
        const __m512i xv = _mm512_loadu_si512(x + m * stride + k);
        for (int n = 0; n < NR; ++n) {
            acc[m][n] = _mm512_dpbf16_ps(acc[m][n], reinterpret_cast<const __m512bh &>(xv),
                                         reinterpret_cast<const __m512bh &>(wv[n]));
        }
    }
}

// Computes MR × NR entries of the product, with x, w and y already pointing at the tile's first
// row and column. The sizes are template parameters so that the loops over them can be unrolled
// and the accumulators kept in registers: a 4 × 4 tile needs 16 for the sums, 4 for weights and 1
// for x, of the 32 on x86-64.
template<int MR, int NR>
KOUTOU_BF16_TARGET void tileBf16(const std::uint16_t *x, std::int64_t stride, std::int64_t inner,
                                 const std::uint16_t *w, float *y, std::int64_t outputs)
{
    __m512 acc[MR][NR];
    for (int m = 0; m < MR; ++m) {
        for (int n = 0; n < NR; ++n) {
            acc[m][n] = _mm512_setzero_ps();
        }
    }
    const std::int64_t full = inner / 32 * 32;
    __m512i wv[NR];
    for (std::int64_t k = 0; k < full; k += 32) {
        for (int n = 0; n < NR; ++n) {
            wv[n] = _mm512_loadu_si512(w + n * inner + k);
        }
        accumulateBf16<MR, NR>(acc, x, stride, k, wv);
    }
    if (full < inner) {
        // The rows of x are padded with zeros to whole vectors; the
        // weights' last vector is read only as far as the row goes.
        const __mmask32 mask = static_cast<__mmask32>((1ull << (inner - full)) - 1);
        for (int n = 0; n < NR; ++n) {
            wv[n] = _mm512_maskz_loadu_epi16(mask, w + n * inner + full);
        }
        accumulateBf16<MR, NR>(acc, x, stride, full, wv);
    }
    for (int m = 0; m < MR; ++m) {
        for (int n = 0; n < NR; ++n) {
            y[m * outputs + n] = _mm512_reduce_add_ps(acc[m][n]);
        }
    }
}

// Runs down the rows of x for a fixed group of NR weight rows, which therefore stay in the cache
// from tile to tile.
template<int NR>
KOUTOU_BF16_TARGET void rowsBf16(const std::uint16_t *x, std::int64_t stride, std::int64_t rowBegin,
                                 std::int64_t rowEnd, std::int64_t inner, const std::uint16_t *w,
                                 float *y, std::int64_t outputs)
{
    std::int64_t m = rowBegin;
    for (; m + 4 <= rowEnd; m += 4) {
        tileBf16<4, NR>(x + m * stride, stride, inner, w, y + m * outputs, outputs);
    }
    // A tile's height must be known when compiling, so each remainder has its own instance: 7 rows
    // are a tile of 4 and a tile of 3.
    switch (rowEnd - m) {
    case 3:
        tileBf16<3, NR>(x + m * stride, stride, inner, w, y + m * outputs, outputs);
        break;
    case 2:
        tileBf16<2, NR>(x + m * stride, stride, inner, w, y + m * outputs, outputs);
        break;
    case 1:
        tileBf16<1, NR>(x + m * stride, stride, inner, w, y + m * outputs, outputs);
        break;
    default:
        break;
    }
}

// Takes x already narrowed and spaced by stride, which is why it does not fit the Block type. Ten
// weight rows go as two groups of 4 and two single ones; y + n moves to the group's first column.
KOUTOU_BF16_TARGET void bf16Block(const std::uint16_t *x, std::int64_t stride,
                                  std::int64_t rowBegin, std::int64_t rowEnd, std::int64_t inner,
                                  const std::uint16_t *weights, std::int64_t outBegin,
                                  std::int64_t outEnd, float *y, std::int64_t outputs)
{
    std::int64_t n = outBegin;
    for (; n + 4 <= outEnd; n += 4) {
        rowsBf16<4>(x, stride, rowBegin, rowEnd, inner, weights + n * inner, y + n, outputs);
    }
    for (; n < outEnd; ++n) {
        rowsBf16<1>(x, stride, rowBegin, rowEnd, inner, weights + n * inner, y + n, outputs);
    }
}

// ---- AVX-512: 16 floats a vector, tiles of 4 rows × 4 weight rows.

__attribute__((target("avx512f"))) inline __m512 widen16(const std::uint16_t *w)
{
    // Reads 16 weights at once whatever the row still holds, so callers must stay below the last
    // full multiple of 16.
    const __m256i bits = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(w));
    return _mm512_castsi512_ps(_mm512_slli_epi32(_mm512_cvtepu16_epi32(bits), 16));
}

// The same tile on unrounded floats. There is no padding of x here, so both inputs are read in
// vectors only up to full, and the remaining columns are added one by one.
template<int MR, int NR>
__attribute__((target("avx512f"))) void
tile512(const float *x, std::int64_t inner, const std::uint16_t *w, float *y, std::int64_t outputs)
{
    __m512 acc[MR][NR];
    for (int m = 0; m < MR; ++m) {
        for (int n = 0; n < NR; ++n) {
            acc[m][n] = _mm512_setzero_ps();
        }
    }
    const std::int64_t full = inner / 16 * 16;
    for (std::int64_t k = 0; k < full; k += 16) {
        __m512 wv[NR];
        for (int n = 0; n < NR; ++n) {
            wv[n] = widen16(w + n * inner + k);
        }
        for (int m = 0; m < MR; ++m) {
            const __m512 xv = _mm512_loadu_ps(x + m * inner + k);
            for (int n = 0; n < NR; ++n) {
                acc[m][n] = _mm512_fmadd_ps(xv, wv[n], acc[m][n]);
            }
        }
    }
    for (int m = 0; m < MR; ++m) {
        for (int n = 0; n < NR; ++n) {
            float sum = _mm512_reduce_add_ps(acc[m][n]);
            // With inner 40, two vectors cover 32 columns and this loop adds the last 8 to the
            // reduced sum.
            for (std::int64_t k = full; k < inner; ++k) {
                sum += x[m * inner + k] * widen(w[n * inner + k]);
            }
            y[m * outputs + n] = sum;
        }
    }
}

// Splits the rows as rowsBf16 does, but steps through x by inner, since these rows are not padded.
template<int NR>
__attribute__((target("avx512f"))) void
rows512(const float *x, std::int64_t rowBegin, std::int64_t rowEnd, std::int64_t inner,
        const std::uint16_t *w, float *y, std::int64_t outputs)
{
    std::int64_t m = rowBegin;
    for (; m + 4 <= rowEnd; m += 4) {
        tile512<4, NR>(x + m * inner, inner, w, y + m * outputs, outputs);
    }
    switch (rowEnd - m) {
    case 3:
        tile512<3, NR>(x + m * inner, inner, w, y + m * outputs, outputs);
        break;
    case 2:
        tile512<2, NR>(x + m * inner, inner, w, y + m * outputs, outputs);
        break;
    case 1:
        tile512<1, NR>(x + m * inner, inner, w, y + m * outputs, outputs);
        break;
    default:
        break;
    }
}

// Weight rows left after the groups of 4 are taken singly. Callers that cut the range at multiples
// of 4 confine this slower loop to the end of the matrix.
__attribute__((target("avx512f"))) void avx512Block(const float *x, std::int64_t rowBegin,
                                                    std::int64_t rowEnd, std::int64_t inner,
                                                    const std::uint16_t *weights,
                                                    std::int64_t outBegin, std::int64_t outEnd,
                                                    float *y, std::int64_t outputs)
{
    std::int64_t n = outBegin;
    for (; n + 4 <= outEnd; n += 4) {
        rows512<4>(x, rowBegin, rowEnd, inner, weights + n * inner, y + n, outputs);
    }
    for (; n < outEnd; ++n) {
        rows512<1>(x, rowBegin, rowEnd, inner, weights + n * inner, y + n, outputs);
    }
}

// Two accumulators let one multiply-add start before the previous one has finished. For n = 50 the
// first loop takes 32 elements, the second 16 and the last 2. The order of additions differs from
// plainDot, so the last digits may differ too.
__attribute__((target("avx512f"))) float avx512Dot(const float *a, const float *b, std::int64_t n)
{
    __m512 acc0 = _mm512_setzero_ps();
    __m512 acc1 = _mm512_setzero_ps();
    std::int64_t i = 0;
    for (; i + 32 <= n; i += 32) {
        acc0 = _mm512_fmadd_ps(_mm512_loadu_ps(a + i), _mm512_loadu_ps(b + i), acc0);
        acc1 = _mm512_fmadd_ps(_mm512_loadu_ps(a + i + 16), _mm512_loadu_ps(b + i + 16), acc1);
    }
    for (; i + 16 <= n; i += 16) {
        acc0 = _mm512_fmadd_ps(_mm512_loadu_ps(a + i), _mm512_loadu_ps(b + i), acc0);
    }
    float sum = _mm512_reduce_add_ps(_mm512_add_ps(acc0, acc1));
    for (; i < n; ++i) {
        sum += a[i] * b[i];
    }
    return sum;
}

// Updates y in place; the loads and stores are unaligned ones, so neither pointer needs any
// alignment.
__attribute__((target("avx512f"))) void avx512AddScaled(float *y, const float *x, float scale,
                                                        std::int64_t n)
{
    const __m512 s = _mm512_set1_ps(scale);
    std::int64_t i = 0;
    for (; i + 16 <= n; i += 16) {
        _mm512_storeu_ps(y + i, _mm512_fmadd_ps(s, _mm512_loadu_ps(x + i), _mm512_loadu_ps(y + i)));
    }
    for (; i < n; ++i) {
        y[i] += scale * x[i];
    }
}

// ---- AVX2 with FMA: 8 floats a vector, tiles of 4 rows × 2 weight rows
// (16 registers).

__attribute__((target("avx2,fma"))) inline __m256 widen8(const std::uint16_t *w)
{
    // Reads 8 weights at once, so the same care at the end of a row applies as for widen16.
    const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i *>(w));
    return _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_cvtepu16_epi32(bits), 16));
}

// Folds the vector in half three times: lanes 0 to 3 gain lanes 4 to 7, then the lower two gain
// the upper two, then the first gains the second.
__attribute__((target("avx2,fma"))) inline float sum8(__m256 v)
{
    const __m128 half = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
    const __m128 pair = _mm_add_ps(half, _mm_movehl_ps(half, half));
    return _mm_cvtss_f32(_mm_add_ss(pair, _mm_shuffle_ps(pair, pair, 1)));
}

// A 4 × 2 tile uses 8 registers for sums, 2 for weights and 1 for x. At 4 × 4 the sums alone would
// fill all 16 registers of x86-64 and force spills to memory.
template<int MR, int NR>
__attribute__((target("avx2,fma"))) void
tile256(const float *x, std::int64_t inner, const std::uint16_t *w, float *y, std::int64_t outputs)
{
    __m256 acc[MR][NR];
    for (int m = 0; m < MR; ++m) {
        for (int n = 0; n < NR; ++n) {
            acc[m][n] = _mm256_setzero_ps();
        }
    }
    const std::int64_t full = inner / 8 * 8;
    for (std::int64_t k = 0; k < full; k += 8) {
        __m256 wv[NR];
        for (int n = 0; n < NR; ++n) {
            wv[n] = widen8(w + n * inner + k);
        }
        for (int m = 0; m < MR; ++m) {
            const __m256 xv = _mm256_loadu_ps(x + m * inner + k);
            for (int n = 0; n < NR; ++n) {
                acc[m][n] = _mm256_fmadd_ps(xv, wv[n], acc[m][n]);
            }
        }
    }
    for (int m = 0; m < MR; ++m) {
        for (int n = 0; n < NR; ++n) {
            float sum = sum8(acc[m][n]);
            for (std::int64_t k = full; k < inner; ++k) {
                sum += x[m * inner + k] * widen(w[n * inner + k]);
            }
            y[m * outputs + n] = sum;
        }
    }
}

template<int NR>
__attribute__((target("avx2,fma"))) void
rows256(const float *x, std::int64_t rowBegin, std::int64_t rowEnd, std::int64_t inner,
        const std::uint16_t *w, float *y, std::int64_t outputs)
{
    std::int64_t m = rowBegin;
    for (; m + 4 <= rowEnd; m += 4) {
        tile256<4, NR>(x + m * inner, inner, w, y + m * outputs, outputs);
    }
    // Remaining rows go singly here, so 7 rows are one tile of 4 and three of 1.
    for (; m < rowEnd; ++m) {
        tile256<1, NR>(x + m * inner, inner, w, y + m * outputs, outputs);
    }
}

// Weight rows go in pairs to match the tile's width; an odd last one goes alone.
__attribute__((target("avx2,fma"))) void avx2Block(const float *x, std::int64_t rowBegin,
                                                   std::int64_t rowEnd, std::int64_t inner,
                                                   const std::uint16_t *weights,
                                                   std::int64_t outBegin, std::int64_t outEnd,
                                                   float *y, std::int64_t outputs)
{
    std::int64_t n = outBegin;
    for (; n + 2 <= outEnd; n += 2) {
        rows256<2>(x, rowBegin, rowEnd, inner, weights + n * inner, y + n, outputs);
    }
    for (; n < outEnd; ++n) {
        rows256<1>(x, rowBegin, rowEnd, inner, weights + n * inner, y + n, outputs);
    }
}

// Same scheme as avx512Dot with half the width: n = 29 is 16 in the first loop, 8 in the second
// and 5 singly.
__attribute__((target("avx2,fma"))) float avx2Dot(const float *a, const float *b, std::int64_t n)
{
    __m256 acc0 = _mm256_setzero_ps();
    __m256 acc1 = _mm256_setzero_ps();
    std::int64_t i = 0;
    for (; i + 16 <= n; i += 16) {
        acc0 = _mm256_fmadd_ps(_mm256_loadu_ps(a + i), _mm256_loadu_ps(b + i), acc0);
        acc1 = _mm256_fmadd_ps(_mm256_loadu_ps(a + i + 8), _mm256_loadu_ps(b + i + 8), acc1);
    }
    for (; i + 8 <= n; i += 8) {
        acc0 = _mm256_fmadd_ps(_mm256_loadu_ps(a + i), _mm256_loadu_ps(b + i), acc0);
    }
    float sum = sum8(_mm256_add_ps(acc0, acc1));
    for (; i < n; ++i) {
        sum += a[i] * b[i];
    }
    return sum;
}

// Elements past the last full 8 are finished singly, so nothing beyond n is read or written.
__attribute__((target("avx2,fma"))) void avx2AddScaled(float *y, const float *x, float scale,
                                                       std::int64_t n)
{
    const __m256 s = _mm256_set1_ps(scale);
    std::int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        _mm256_storeu_ps(y + i, _mm256_fmadd_ps(s, _mm256_loadu_ps(x + i), _mm256_loadu_ps(y + i)));
    }
    for (; i < n; ++i) {
        y[i] += scale * x[i];
    }
}

#endif

// The same loops on each path, with its own dot product and scaled sum
// (inlined into the path's function).
#define KOUTOU_ATTEND_HEAD(dotOf, addScaledTo)                                                     \
    {                                                                                              \
        float most = -std::numeric_limits<float>::infinity();                                      \
        for (std::int64_t t = 0; t < count; ++t) {                                                 \
            weights[t] = dotOf(query, keys + t * d, d) * scale;                                    \
            most = std::max(most, weights[t]);                                                     \
        }                                                                                          \
        float total = 0.0f;                                                                        \
        for (std::int64_t t = 0; t < count; ++t) {                                                 \
            weights[t] = std::exp(weights[t] - most);                                              \
            total += weights[t];                                                                   \
        }                                                                                          \
        std::fill(out, out + d, 0.0f);                                                             \
        for (std::int64_t t = 0; t < count; ++t) {                                                 \
            addScaledTo(out, values + t * d, weights[t] / total, d);                               \
        }                                                                                          \
    }

// Softmax attention of one query over count keys of d floats. Subtracting the largest score makes
// the largest exponential 1, so nothing overflows and total is at least 1: scores 100 and 101
// become 0.368 and 1, shares 0.27 and 0.73, while exp(101) does not fit a float. With count 0, out
// is all zeros. On return, weights holds the exponentials before division by total. The output is
// cleared before the values are read, so the two must not overlap.
void plainAttendHead(const float *query, const float *keys, const float *values, std::int64_t count,
                     std::int64_t d, float scale, float *out,
                     float *weights) KOUTOU_ATTEND_HEAD(plainDot, plainAddScaled)

#ifdef KOUTOU_X86
    __attribute__((target("avx512f"))) void avx512AttendHead(const float *query, const float *keys,
                                                             const float *values,
                                                             std::int64_t count, std::int64_t d,
                                                             float scale, float *out,
                                                             float *weights)
        KOUTOU_ATTEND_HEAD(avx512Dot, avx512AddScaled)

            __attribute__((target("avx2,fma"))) void avx2AttendHead(
                const float *query, const float *keys, const float *values, std::int64_t count,
                std::int64_t d, float scale, float *out, float *weights)
                KOUTOU_ATTEND_HEAD(avx2Dot, avx2AddScaled)
#endif

#undef KOUTOU_ATTEND_HEAD

                    Path resolved(Path path)
{
    // bestPath() picks only among supported paths, so its answer needs no further check.
    if (path == Path::Best) {
        return bestPath();
    }
    // An unsupported path falls back to the plain loops, not to the next best one: asking for
    // AVX-512 on a machine with only AVX2 gives Plain. Running it anyway would stop the program
    // with an illegal instruction.
    if (!supported(path)) {
        return Path::Plain;
    }
    return path;
}

Block blockOf(Path path)
{
    switch (resolved(path)) {
#ifdef KOUTOU_X86
    // bfloatMatmul sends this path to bf16Block before it would call the block returned here.
    case Path::Avx512Bf16: // products only; the rest as AVX-512
    case Path::Avx512:
        return avx512Block;
    case Path::Avx2:
        return avx2Block;
#endif
    default:
        return plainBlock;
    }
}

// Weight rows per part of a split product: fewer would cost more in waking
// the team than they save.
constexpr std::int64_t kMinimumOutputsPerPart = 64;
// Rows of x multiplied against one block of weights (kept in the cache).
constexpr std::int64_t kRowsPerPass = 64;
// Weight rows read in one block per pass over the rows.
constexpr std::int64_t kOutputsPerBlock = 64;

} // namespace

// Each answer is a local static, so the processor is asked once and later calls are cheap enough
// for every dot product. The features tested must cover those in the target attributes of the
// path's functions.
bool supported(Path path)
{
    switch (path) {
#ifdef KOUTOU_X86
    case Path::Avx512Bf16: {
        // avx512f is required here too, because this path borrows the AVX-512 dot product, scaled
        // sum and attention head.
        static const bool has = __builtin_cpu_supports("avx512f") &&
                                __builtin_cpu_supports("avx512bw") &&
                                __builtin_cpu_supports("avx512bf16");
        return has;
    }
    case Path::Avx512: {
        static const bool has = __builtin_cpu_supports("avx512f");
        return has;
    }
    case Path::Avx2: {
        static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
        return has;
    }
#else
    case Path::Avx512Bf16:
    case Path::Avx512:
    case Path::Avx2:
        return false;
#endif
    // Plain and Best arrive here; both can run on any processor.
    default:
        return true;
    }
}

// Tries the paths from fastest to slowest and keeps the first supported one for the life of the
// process.
Path bestPath()
{
    static const Path best = supported(Path::Avx512Bf16) ? Path::Avx512Bf16
                             : supported(Path::Avx512)   ? Path::Avx512
                             : supported(Path::Avx2)     ? Path::Avx2
                                                         : Path::Plain;
    return best;
}

// Names the path that would really run, so an unsupported request reads "plain" and Best reads as
// what it resolved to.
const char *nameOf(Path path)
{
    switch (resolved(path)) {
    case Path::Avx512Bf16:
        return "AVX-512 BF16";
    case Path::Avx512:
        return "AVX-512";
    case Path::Avx2:
        return "AVX2";
    default:
        return "plain";
    }
}

// True when products see x rounded to bfloat16. That keeps 8 significant bits, so an input of
// 1.001 counts as 1.0 and results differ slightly from the other paths.
bool roundsInputs(Path path)
{
    return resolved(path) == Path::Avx512Bf16;
}

// Sets y[m * outputs + n] to the dot product of row m of x and weight row n, both inner long. The
// weights hold one row per output, and y is overwritten. A null team means the calling thread does
// everything.
void bfloatMatmul(const float *x, std::int64_t rows, std::int64_t inner,
                  const std::uint16_t *weights, std::int64_t outputs, float *y, PartTeam *team,
                  Path path)
{
    if (rows <= 0 || outputs <= 0) {
        return;
    }
    // A sum over no columns is zero, and y must still be written because callers get no other
    // sign.
    if (inner <= 0) {
        std::fill(y, y + rows * outputs, 0.0f);
        return;
    }
    const Block block = blockOf(path);
    std::vector<std::uint16_t> narrow;
    // Rounds inner up to whole vectors of 32: 40 gives 64, and 64 stays 64.
    const std::int64_t stride = (inner + 31) / 32 * 32;
#ifdef KOUTOU_X86
    const bool bf16 = roundsInputs(path);
    // x is narrowed once, before the team starts, so the parts share one finished copy.
    if (bf16) {
        narrow.resize(static_cast<std::size_t>(rows * stride));
        narrowRows(x, rows, inner, stride, narrow.data());
    }
#else
    const bool bf16 = false;
#endif
    const auto part = [&](std::int64_t outBegin, std::int64_t outEnd) {
        // Long inputs (a prompt) in passes of rows, each against blocks of
        // weights small enough to stay in the cache; a step's few rows meet
        // each weight once.
        for (std::int64_t rowBegin = 0; rowBegin < rows; rowBegin += kRowsPerPass) {
            const std::int64_t rowEnd = std::min(rows, rowBegin + kRowsPerPass);
            for (std::int64_t n = outBegin; n < outEnd; n += kOutputsPerBlock) {
                const std::int64_t blockEnd = std::min(outEnd, n + kOutputsPerBlock);
#ifdef KOUTOU_X86
                if (bf16) {
                    bf16Block(narrow.data(), stride, rowBegin, rowEnd, inner, weights, n, blockEnd,
                              y, outputs);
                    continue;
                }
#endif
                block(x, rowBegin, rowEnd, inner, weights, n, blockEnd, y, outputs);
            }
        }
    };
    // With a team of 8, 1000 outputs would allow 15 parts and get 8, while 100 outputs give 1 and
    // run on the calling thread. The clamp needs a team size of at least 1.
    const int parts = team ? static_cast<int>(std::clamp<std::int64_t>(
                                 outputs / kMinimumOutputsPerPart, 1, team->size()))
                           : 1;
    if (parts <= 1) {
        part(0, outputs);
        return;
    }
    // The lambdas refer to locals of this function, so run() may return only when its parts are
    // finished.
    team->run(parts, [&](int index) {
        // Part edges on multiples of 4 rows, the tiles' width.
        const std::int64_t groups = (outputs + 3) / 4;
        // 250 outputs in 3 parts are 63 groups of 4, giving 0 to 84, 84 to 168 and 168 to 250,
        // where min() trims the last edge from 252. One part's end is computed like the next one's
        // begin, so no row is skipped or done twice.
        const std::int64_t begin = std::min(outputs, groups * index / parts * 4);
        const std::int64_t end = std::min(outputs, groups * (index + 1) / parts * 4);
        part(begin, end);
    });
}

// Both inputs are full floats, so the bfloat16 path has nothing to gain from its own instructions
// and shares the AVX-512 version.
float dot(const float *a, const float *b, std::int64_t n, Path path)
{
    switch (resolved(path)) {
#ifdef KOUTOU_X86
    case Path::Avx512Bf16:
    case Path::Avx512:
        return avx512Dot(a, b, n);
    case Path::Avx2:
        return avx2Dot(a, b, n);
#endif
    default:
        return plainDot(a, b, n);
    }
}

// Adds scale times x to y; n of 0 leaves y unchanged.
void addScaled(float *y, const float *x, float scale, std::int64_t n, Path path)
{
    switch (resolved(path)) {
#ifdef KOUTOU_X86
    case Path::Avx512Bf16:
    case Path::Avx512:
        avx512AddScaled(y, x, scale, n);
        return;
    case Path::Avx2:
        avx2AddScaled(y, x, scale, n);
        return;
#endif
    default:
        plainAddScaled(y, x, scale, n);
    }
}

// The path is resolved once for the whole head, not for each key, and the inner dot products and
// sums then run without further dispatch. The caller provides weights as scratch space for count
// floats and out for d floats.
void attendHead(const float *query, const float *keys, const float *values, std::int64_t count,
                std::int64_t d, float scale, float *out, float *weights, Path path)
{
    switch (resolved(path)) {
#ifdef KOUTOU_X86
    case Path::Avx512Bf16:
    case Path::Avx512:
        avx512AttendHead(query, keys, values, count, d, scale, out, weights);
        return;
    case Path::Avx2:
        avx2AttendHead(query, keys, values, count, d, scale, out, weights);
        return;
#endif
    default:
        plainAttendHead(query, keys, values, count, d, scale, out, weights);
    }
}

} // namespace koutou::neural::kernels
