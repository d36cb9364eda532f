// ZeltoCon's output header: the description the source (or a built-in format) gives, its
// expansion into items once the image is complete, and the marks the expansion sets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace con {

class Diagnostics;
struct TReloc;

struct THeader {
    std::uint32_t Kind = 0;
    std::uint32_t Value = 0; // the number, or the letter number 1-26 of a mark
    std::uint32_t Arg = 0;   // size code 1-3, or the second mark of HDR_MEMOOFFS
    std::string Text;        // HDR_TEXT; the operand of HDR_OFFWRITE in decimal
    std::uint8_t Op = 0;
    std::uint32_t Operand = 0; // the operand of HDR_OFFWRITE as a number
    std::uint32_t Repeat = 1;  // an expanded item standing for this many equal ones
};

class HeaderModule {
  public:
    void Clear();
    // A description item as the source writes it.
    void AddItem(std::uint32_t kind, std::uint32_t value, std::uint32_t arg,
                 const std::string& text, std::uint8_t op, std::uint32_t operand = 0);
    // The built-in description of a DOS EXE header.
    void AddExeDescription();
    // Some item was added; after Expand, the header has bytes.
    bool HasItems() const { return size_ != 0; }
    // Expands the description at the segments' bases; false (with a fatal error) when the
    // header would grow beyond the size limit.
    bool Expand(const std::array<std::uint32_t, 6>& bases, const std::vector<TReloc>& relocs,
                Diagnostics& diag);
    // The header's size in bytes once expanded.
    std::uint32_t Size() const { return size_; }
    const std::vector<THeader>& Expanded() const { return expanded_; }
    // The header offset a mark (letter number 1-26) holds.
    std::uint32_t Mark(std::uint32_t letter) const { return memos_[(letter - 1) % 26]; }

  private:
    void AddExpanded(std::uint32_t kind, std::uint32_t value, std::uint32_t arg,
                     std::uint32_t repeat = 1);
    bool Grow(std::uint64_t& size, std::uint64_t n, Diagnostics& diag);
    bool AddZeros(std::uint64_t& size, std::uint64_t n, Diagnostics& diag);
    bool ExpandItem(const THeader& item, const std::array<std::uint32_t, 6>& bases,
                    const std::vector<TReloc>& relocs, std::uint64_t& size, Diagnostics& diag);

    std::array<std::uint32_t, 26> memos_{};
    std::vector<THeader> items_;
    std::vector<THeader> expanded_;
    // 1 once an item is added, then the expanded size; 0 = no header.
    std::uint32_t size_ = 0;
};

} // namespace con
