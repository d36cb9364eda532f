// Sixteen bytes looked at as one, for the short scans of the assemblers' line readers (a line's
// end, a blank, lower case): most lines end within a block or two, where a library call costs
// more than the scan. SSE2 where the target has it; the plain form elsewhere, with the same
// answers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zfs {

// The portable form; Block16 below is this one where SSE2 is missing.
class PlainBlock16 {
  public:
    static PlainBlock16 Load(const void* p) {
        PlainBlock16 b;
        std::memcpy(b.bytes_, p, sizeof b.bytes_);
        return b;
    }
    void Store(void* p) const { std::memcpy(p, bytes_, sizeof bytes_); }
    // Bit k set where byte k is c.
    unsigned Equal(char c) const {
        return MaskOf([c](unsigned char x) { return x == static_cast<unsigned char>(c); });
    }
    // Bit k set where byte k is one of cs.
    template <typename... C> unsigned EqualAny(C... cs) const { return (Equal(cs) | ...); }
    // Bit k set where byte k is other's byte k.
    unsigned Same(const PlainBlock16& other) const {
        unsigned mask = 0;
        for (unsigned k = 0; k < 16; ++k)
            if (bytes_[k] == other.bytes_[k]) mask |= 1u << k;
        return mask;
    }
    // Bit k set where byte k, unsigned, is at most c.
    unsigned AtMost(unsigned char c) const {
        return MaskOf([c](unsigned char x) { return x <= c; });
    }
    // Bit k set where byte k, unsigned, is from low to high (low <= high).
    unsigned Between(unsigned char low, unsigned char high) const {
        return MaskOf([low, high](unsigned char x) { return x >= low && x <= high; });
    }
    // The block with its letters a to z upper-cased.
    PlainBlock16 Upper() const {
        PlainBlock16 b = *this;
        for (unsigned char& x : b.bytes_)
            if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - ('a' - 'A'));
        return b;
    }

  private:
    template <typename Test> unsigned MaskOf(Test test) const {
        unsigned mask = 0;
        for (unsigned k = 0; k < 16; ++k)
            if (test(bytes_[k])) mask |= 1u << k;
        return mask;
    }
    unsigned char bytes_[16];
};

#if defined(__SSE2__)
class Block16 {
  public:
    static Block16 Load(const void* p) {
        return Block16(_mm_loadu_si128(static_cast<const __m128i*>(p)));
    }
    void Store(void* p) const { _mm_storeu_si128(static_cast<__m128i*>(p), v_); }
    unsigned Equal(char c) const { return Mask(Is(c)); }
    template <typename... C> unsigned EqualAny(C... cs) const { return Mask((Is(cs) | ...)); }
    unsigned Same(const Block16& other) const { return Mask(_mm_cmpeq_epi8(v_, other.v_)); }
    // A byte up to c is its own unsigned minimum with c.
    unsigned AtMost(unsigned char c) const {
        const __m128i limit = _mm_set1_epi8(static_cast<char>(c));
        return Mask(_mm_cmpeq_epi8(_mm_min_epu8(v_, limit), v_));
    }
    // Bytes below low wrap round past high - low.
    unsigned Between(unsigned char low, unsigned char high) const {
        const __m128i x = _mm_sub_epi8(v_, _mm_set1_epi8(static_cast<char>(low)));
        const __m128i limit = _mm_set1_epi8(static_cast<char>(high - low));
        return Mask(_mm_cmpeq_epi8(_mm_min_epu8(x, limit), x));
    }
    // Bytes of 0x80 and above compare as negative, so only a to z are between the bounds.
    Block16 Upper() const {
        const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v_, _mm_set1_epi8('a' - 1)),
                                            _mm_cmplt_epi8(v_, _mm_set1_epi8('z' + 1)));
        return Block16(_mm_sub_epi8(v_, _mm_and_si128(lower, _mm_set1_epi8('a' - 'A'))));
    }

  private:
    explicit Block16(__m128i v) : v_(v) {}
    __m128i Is(char c) const { return _mm_cmpeq_epi8(v_, _mm_set1_epi8(c)); }
    static unsigned Mask(__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); }
    __m128i v_;
};
#else
using Block16 = PlainBlock16;
#endif

// The first c in [from, to) of data, or to.
inline std::size_t FindByte(const char* data, std::size_t from, std::size_t to, char c) {
    std::size_t i = from;
    for (; to - i >= 16; i += 16) {
        if (const unsigned found = Block16::Load(data + i).Equal(c))
            return i + static_cast<std::size_t>(std::countr_zero(found));
    }
    for (; i < to; ++i)
        if (data[i] == c) return i;
    return to;
}

// How many bytes of the n at data are c.
inline std::size_t CountByte(const char* data, std::size_t n, char c) {
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    while (n - i >= 16) {
        // Each byte lane counts down from 0 at most 255 times before its sum is taken.
        __m128i lanes = _mm_setzero_si128();
        for (int k = 0; k < 255 && n - i >= 16; ++k, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, wanted));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; i < n; ++i) count += data[i] == c ? 1 : 0;
    return count;
}

} // namespace zfs
