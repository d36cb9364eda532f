// ZeltoCon's output image: the bytes of each fixed segment, made from the code store when
// the output is written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace con {

class Diagnostics;

class SegmentImages {
  public:
    void Clear() {
        for (std::string& bytes : segments_) bytes.clear();
        for (std::vector<View>& views : views_) views.clear();
    }
    // Empty images with room for each segment's size.
    void Start(const std::array<std::uint32_t, 6>& sizes) {
        Clear();
        for (std::size_t s = 0; s < 6; ++s) segments_[s].reserve(sizes[s]);
    }
    // The bytes the image makes itself, appended to.
    std::string& Of(std::uint8_t segment) { return segments_[segment % 6]; }
    // Bytes that stand in the image as they are, after those made so far: a long run is not
    // copied. They must stay until the image is written.
    void AddView(std::uint8_t segment, std::string_view bytes) {
        views_[segment % 6].push_back(View{segments_[segment % 6].size(), bytes});
    }
    // The image's bytes in order.
    void Parts(std::uint8_t segment, std::vector<std::string_view>& parts) const {
        const std::string_view own = segments_[segment % 6];
        std::size_t done = 0;
        for (const View& view : views_[segment % 6]) {
            if (view.at > done) parts.push_back(own.substr(done, view.at - done));
            parts.push_back(view.bytes);
            done = view.at;
        }
        if (own.size() > done) parts.push_back(own.substr(done));
    }

  private:
    struct View {
        std::size_t at; // the own bytes before it
        std::string_view bytes;
    };
    std::array<std::string, 6> segments_;
    std::array<std::vector<View>, 6> views_;
};

// The low bytes of value, lowest first.
inline void AppendLow(std::string& out, std::uint32_t value, std::uint32_t bytes) {
    for (std::uint32_t i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// The field of size bytes at here that reaches target (the distance from the field's end);
// false when the distance does not fit.
inline bool RelativeField(std::uint32_t target, std::uint32_t here, std::uint32_t size,
                          std::uint32_t& field) {
    if (size == 1) {
        field = target - (here + 1);
        return field + 128u <= 255u;
    }
    if (size == 2) {
        if (target < here) {
            field = 0xFFFE - (here - target);
            return here - target <= 0xFFFE;
        }
        field = target - (here + 2);
        return field <= 0xFFFF;
    }
    field = target - (here + 4);
    return true;
}

// The same appended to out; false (with a fatal error) when it does not fit.
bool AppendRelative(std::string& out, std::uint32_t target, std::uint32_t here, std::uint32_t size,
                    Diagnostics& diag);

} // namespace con
