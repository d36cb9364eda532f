// A table of rows with unique names (a `name` member), found by name through the name index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "NameIndex.h"

namespace zfs {

template <typename Row> class NamedTable {
  public:
    NamedTable() : index_(16) {}

    // The row's index, -1 when no row is named so (names match exactly).
    std::int64_t Find(std::string_view name) const {
        const std::uint32_t at = index_.Find(HashOf(name), SameAs(name));
        return at == NameIndex::kEmpty ? -1 : static_cast<std::int64_t>(at);
    }
    // Appends the row and returns its index; -1, adding nothing, when its name is taken.
    std::int64_t Add(Row row) {
        std::uint32_t& at = index_.Place(HashOf(row.name), SameAs(row.name));
        if (at != NameIndex::kEmpty) return -1;
        at = static_cast<std::uint32_t>(rows_.size());
        rows_.push_back(std::move(row));
        return static_cast<std::int64_t>(at);
    }
    // The row at i, nullptr when i lies outside the table.
    Row* At(std::int64_t i) { return InRange(i) ? &rows_[static_cast<std::size_t>(i)] : nullptr; }
    const Row* At(std::int64_t i) const {
        return InRange(i) ? &rows_[static_cast<std::size_t>(i)] : nullptr;
    }
    // Empties the table and gives its memory back.
    void Clear() {
        std::vector<Row>().swap(rows_);
        index_.Clear(16);
    }

    // The rows in the order added; a row's name is not changed through them.
    const std::vector<Row>& Rows() const { return rows_; }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    Row& operator[](std::size_t i) { return rows_[i]; }
    const Row& operator[](std::size_t i) const { return rows_[i]; }
    auto begin() { return rows_.begin(); }
    auto end() { return rows_.end(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

  private:
    bool InRange(std::int64_t i) const {
        return i >= 0 && static_cast<std::uint64_t>(i) < rows_.size();
    }
    static std::uint64_t HashOf(std::string_view name) {
        return std::hash<std::string_view>{}(name);
    }
    auto SameAs(std::string_view name) const {
        return [this, name](std::uint32_t i) { return std::string_view(rows_[i].name) == name; };
    }

    std::vector<Row> rows_;
    NameIndex index_;
};

} // namespace zfs
