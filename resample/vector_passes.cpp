#include "resample/vector_passes.h"

#include <immintrin.h>

#include <array>

#define VECTOR_TARGET __attribute__((target("avx2,fma")))

namespace vector_passes {
namespace {

// Shuffle masks that gather channel c of sixteen pixels of `stride` bytes from the
// part-th sixteen bytes of their memory: byte p of the result takes byte
// stride*p + c - 16*part of that part when it lies inside it.
template <int Stride>
constexpr std::array<std::array<std::array<int8_t, 16>, Stride>, 3> GatherMasks() {
  std::array<std::array<std::array<int8_t, 16>, Stride>, 3> masks{};
  for (int c = 0; c < 3; ++c) {
    for (int part = 0; part < Stride; ++part) {
      for (int p = 0; p < 16; ++p) {
        const int at = Stride * p + c - 16 * part;
        masks[c][part][p] = (at >= 0 && at < 16) ? static_cast<int8_t>(at) : int8_t{-128};
      }
    }
  }
  return masks;
}

constexpr auto kMasks3 = GatherMasks<3>();
constexpr auto kMasks4 = GatherMasks<4>();

// Channel c of sixteen pixels at `pixels`.
template <int Stride>
VECTOR_TARGET __attribute__((always_inline)) inline __m128i ChannelOf(const uint8_t* pixels,
                                                                     int c) {
  const int8_t* table = Stride == 3 ? &kMasks3[c][0][0] : &kMasks4[c][0][0];
  __m128i value = _mm_setzero_si128();
  for (int part = 0; part < Stride; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 16 * part));
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + part * 16));
    value = _mm_or_si128(value, _mm_shuffle_epi8(bytes, mask));
  }
  return value;
}

// Transposes sixteen rows of sixteen bytes in place: afterwards v[j] holds byte j of
// every row, row k in byte k.
VECTOR_TARGET __attribute__((always_inline)) inline void Transpose16(__m128i v[16]) {
  __m128i a[16], b[16];
  for (int i = 0; i < 8; ++i) {  // bytes of row pairs
    a[i] = _mm_unpacklo_epi8(v[2 * i], v[2 * i + 1]);      // columns 0-7
    a[8 + i] = _mm_unpackhi_epi8(v[2 * i], v[2 * i + 1]);  // columns 8-15
  }
  for (int h = 0; h < 2; ++h) {  // pairs of row pairs
    for (int i = 0; i < 4; ++i) {
      b[8 * h + i] = _mm_unpacklo_epi16(a[8 * h + 2 * i], a[8 * h + 2 * i + 1]);
      b[8 * h + 4 + i] = _mm_unpackhi_epi16(a[8 * h + 2 * i], a[8 * h + 2 * i + 1]);
    }
  }
  // b[8h + 4q + i]: rows 4i..4i+3, columns 8h + 4q .. 8h + 4q + 3 (4 bytes per column).
  for (int h = 0; h < 2; ++h) {
    for (int q = 0; q < 2; ++q) {
      const __m128i* s = b + 8 * h + 4 * q;
      const __m128i lo01 = _mm_unpacklo_epi32(s[0], s[1]);  // cols +0,+1: rows 0-7
      const __m128i hi01 = _mm_unpackhi_epi32(s[0], s[1]);  // cols +2,+3: rows 0-7
      const __m128i lo23 = _mm_unpacklo_epi32(s[2], s[3]);  // cols +0,+1: rows 8-15
      const __m128i hi23 = _mm_unpackhi_epi32(s[2], s[3]);  // cols +2,+3: rows 8-15
      const int column = 8 * h + 4 * q;
      v[column + 0] = _mm_unpacklo_epi64(lo01, lo23);
      v[column + 1] = _mm_unpackhi_epi64(lo01, lo23);
      v[column + 2] = _mm_unpacklo_epi64(hi01, hi23);
      v[column + 3] = _mm_unpackhi_epi64(hi01, hi23);
    }
  }
}

VECTOR_TARGET __attribute__((always_inline)) inline void StoreLanes(__m128i bytes, float* out) {
  _mm256_store_ps(out, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes)));
  _mm256_store_ps(out + 8, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_srli_si128(bytes, 8))));
}

template <int Stride>
VECTOR_TARGET void BuildBlockOf(const uint8_t* const rows[kLanes], int width, float* block) {
  int j = 0;
  for (; j + 16 <= width; j += 16) {
    for (int c = 0; c < 3; ++c) {
      __m128i lanes[16];
      for (int k = 0; k < kLanes; ++k) lanes[k] = ChannelOf<Stride>(rows[k] + Stride * j, c);
      Transpose16(lanes);
      for (int p = 0; p < 16; ++p) {
        StoreLanes(lanes[p], block + (j + p) * kBlockColumnFloats + c * kLanes);
      }
    }
  }
  for (; j < width; ++j) {
    for (int c = 0; c < 3; ++c) {
      float* out = block + j * kBlockColumnFloats + c * kLanes;
      for (int k = 0; k < kLanes; ++k) out[k] = rows[k][Stride * j + c];
    }
  }
}

// Clamps to 0..255 and rounds halves to even (the default rounding of the
// conversion), giving eight bytes.
VECTOR_TARGET inline __m128i ChannelBytes(__m256 sum) {
  const __m256 clamped =
      _mm256_min_ps(_mm256_max_ps(sum, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
  const __m256i whole = _mm256_cvtps_epi32(clamped);
  const __m128i words =
      _mm_packus_epi32(_mm256_castsi256_si128(whole), _mm256_extracti128_si256(whole, 1));
  return _mm_packus_epi16(words, words);
}

VECTOR_TARGET inline __m256 LoadBytesAsFloats(const uint8_t* at) {
  return _mm256_cvtepi32_ps(
      _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at))));
}

// Four lanes of the checked step: the sum in double precision (value * weight is
// exact there), then rounded to single. suspect collects lanes whose double sum is a
// single-precision midpoint or too small for that test.
VECTOR_TARGET inline __m128 CheckedStep4(__m128 sum, __m128 value, __m256d weight,
                                         __m256d& suspect) {
  const __m256d d =
      _mm256_add_pd(_mm256_cvtps_pd(sum), _mm256_mul_pd(_mm256_cvtps_pd(value), weight));
  const __m256i bits = _mm256_castpd_si256(d);
  const __m256i below = _mm256_and_si256(bits, _mm256_set1_epi64x(0x1FFFFFFF));
  const __m256i midpoint = _mm256_cmpeq_epi64(below, _mm256_set1_epi64x(0x10000000));
  const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), d);
  const __m256d tiny = _mm256_and_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(0x1p-125), _CMP_LT_OQ),
                                     _mm256_cmp_pd(magnitude, _mm256_setzero_pd(), _CMP_NEQ_OQ));
  suspect = _mm256_or_pd(suspect, _mm256_or_pd(_mm256_castsi256_pd(midpoint), tiny));
  return _mm256_cvtpd_ps(d);
}

VECTOR_TARGET inline __m256 CheckedStep(__m256 sum, __m256 value, __m256d weight,
                                        __m256d suspect[2]) {
  const __m128 low = CheckedStep4(_mm256_castps256_ps128(sum), _mm256_castps256_ps128(value),
                                  weight, suspect[0]);
  const __m128 high = CheckedStep4(_mm256_extractf128_ps(sum, 1),
                                   _mm256_extractf128_ps(value, 1), weight, suspect[1]);
  return _mm256_set_m128(high, low);
}

// The chain of one list over six vectors of eight lanes (channel c, half h in vector
// 2c + h); load(t, i) gives vector i of tap t's input. The six sums are named
// variables so that they stay in registers: each is a dependency chain, and six of
// them keep the multiply-add units busy.
template <typename Load>
VECTOR_TARGET inline uint64_t FilterLanes(const ListTaps& taps, Load load, __m256 sum[6]) {
  __m256 s0 = _mm256_setzero_ps(), s1 = s0, s2 = s0, s3 = s0, s4 = s0, s5 = s0;
  uint64_t lanes = 0;
  if (!taps.anyChecked) {
    for (int t = 0; t < taps.count; ++t) {
      const __m256 w = _mm256_broadcast_ss(taps.weight + t);
      s0 = _mm256_fmadd_ps(load(t, 0), w, s0);
      s1 = _mm256_fmadd_ps(load(t, 1), w, s1);
      s2 = _mm256_fmadd_ps(load(t, 2), w, s2);
      s3 = _mm256_fmadd_ps(load(t, 3), w, s3);
      s4 = _mm256_fmadd_ps(load(t, 4), w, s4);
      s5 = _mm256_fmadd_ps(load(t, 5), w, s5);
    }
  } else {
    __m256d suspect[6][2];
    for (auto& s : suspect) s[0] = s[1] = _mm256_setzero_pd();
    for (int t = 0; t < taps.count; ++t) {
      if (taps.checked[t]) {
        const __m256d w = _mm256_set1_pd(taps.weight[t]);
        s0 = CheckedStep(s0, load(t, 0), w, suspect[0]);
        s1 = CheckedStep(s1, load(t, 1), w, suspect[1]);
        s2 = CheckedStep(s2, load(t, 2), w, suspect[2]);
        s3 = CheckedStep(s3, load(t, 3), w, suspect[3]);
        s4 = CheckedStep(s4, load(t, 4), w, suspect[4]);
        s5 = CheckedStep(s5, load(t, 5), w, suspect[5]);
      } else {
        const __m256 w = _mm256_broadcast_ss(taps.weight + t);
        s0 = _mm256_fmadd_ps(load(t, 0), w, s0);
        s1 = _mm256_fmadd_ps(load(t, 1), w, s1);
        s2 = _mm256_fmadd_ps(load(t, 2), w, s2);
        s3 = _mm256_fmadd_ps(load(t, 3), w, s3);
        s4 = _mm256_fmadd_ps(load(t, 4), w, s4);
        s5 = _mm256_fmadd_ps(load(t, 5), w, s5);
      }
    }
    for (int i = 0; i < 6; ++i) {
      const uint64_t bits = static_cast<uint64_t>(_mm256_movemask_pd(suspect[i][0])) |
                            static_cast<uint64_t>(_mm256_movemask_pd(suspect[i][1])) << 4;
      lanes |= bits << (8 * i);  // vector i holds lanes 8i .. 8i + 7 of the 48
    }
  }
  sum[0] = s0, sum[1] = s1, sum[2] = s2, sum[3] = s3, sum[4] = s4, sum[5] = s5;
  return lanes;
}

}  // namespace

bool Available() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

VECTOR_TARGET void BuildBlock(const uint8_t* const rows[kLanes], int stride, int width,
                              float* block) {
  if (stride == 3) {
    BuildBlockOf<3>(rows, width, block);
  } else {
    BuildBlockOf<4>(rows, width, block);
  }
}

namespace {

// Vector i of tap t: channel i / 2, lanes 8 (i % 2) .. 8 (i % 2) + 7.
struct BlockLoad {
  const float* block;
  const int32_t* index;
  VECTOR_TARGET __m256 operator()(int t, int i) const {
    return _mm256_load_ps(block + static_cast<ptrdiff_t>(index[t]) * kBlockColumnFloats + 8 * i);
  }
};

struct PlaneLoad {
  const uint8_t* const* planes;
  size_t rowStride;
  int x;
  const int32_t* index;
  VECTOR_TARGET __m256 operator()(int t, int i) const {
    return LoadBytesAsFloats(planes[i / 2] + static_cast<size_t>(index[t]) * rowStride + x +
                             8 * (i % 2));
  }
};

}  // namespace

VECTOR_TARGET uint64_t FilterBlock(const float* block, const ListTaps& taps, uint8_t* out) {
  __m256 sum[6];
  const uint64_t suspect = FilterLanes(taps, BlockLoad{block, taps.index}, sum);
  for (int i = 0; i < 6; ++i) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 8 * i), ChannelBytes(sum[i]));
  }
  return suspect;
}

VECTOR_TARGET uint64_t FilterColumns(const uint8_t* const planes[3], size_t rowStride, int x,
                                     const ListTaps& taps, uint8_t* const out[3]) {
  __m256 sum[6];
  const uint64_t suspect =
      FilterLanes(taps, PlaneLoad{planes, rowStride, x, taps.index}, sum);
  for (int i = 0; i < 6; ++i) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out[i / 2] + x + 8 * (i % 2)),
                     ChannelBytes(sum[i]));
  }
  return suspect;
}

}  // namespace vector_passes
