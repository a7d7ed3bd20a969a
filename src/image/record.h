#pragma once

#include "image/bytes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace sendolin {

/// One record of a list: a channel, a transponder or an analog channel,
/// held inline. The lists hold thousands of these and a load or a save
/// copies every one, so a record is a few bytes in the list's own storage
/// rather than a string of its own on the heap.
///
/// It reads like the bytes it holds (it is a `std::string_view` wherever one
/// is asked for) and is as wide as it was made, up to `capacity`: the widest
/// record, a digital channel. Bytes past that are dropped when the record is
/// made; the image stores no list record wider, so no save loses them.
class Record {
  public:
    static constexpr std::size_t capacity = 40;

    Record() = default;
    /// From anything that reads as bytes: a string, a view, another record.
    template <class T, class = std::enable_if_t<std::is_convertible_v<const T&, std::string_view> &&
                                                !std::is_same_v<T, Record>>>
    Record(const T& bytes) { // NOLINT: a record stands in for its bytes
        assign(std::string_view(bytes));
    }

    void assign(std::string_view bytes) { assign(bytes.data(), bytes.size()); }
    void assign(const char* bytes, std::size_t n) {
        size_ = static_cast<std::uint8_t>(std::min(n, capacity));
        std::memcpy(bytes_.data(), bytes, size_);
    }
    /// Makes the record `n` bytes wide, new bytes `c`.
    void resize(std::size_t n, char c = '\0') {
        n = std::min(n, capacity);
        if (n > size_) std::memset(bytes_.data() + size_, c, n - size_);
        set_size(n);
    }
    void clear() { size_ = 0; }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char* data() { return bytes_.data(); }
    const char* data() const { return bytes_.data(); }
    char* begin() { return bytes_.data(); }
    char* end() { return bytes_.data() + size_; }
    const char* begin() const { return bytes_.data(); }
    const char* end() const { return bytes_.data() + size_; }
    char& operator[](std::size_t i) { return bytes_[i]; }
    char operator[](std::size_t i) const { return bytes_[i]; }

    operator std::string_view() const { return {bytes_.data(), size_}; }
    std::string_view view() const { return *this; }
    /// The bytes as a string of their own.
    Bytes str() const { return Bytes(bytes_.data(), size_); }
    Bytes substr(std::size_t at, std::size_t n = Bytes::npos) const {
        return Bytes(view().substr(at, n));
    }
    std::size_t find(char c, std::size_t from = 0) const { return view().find(c, from); }

    friend bool operator==(const Record& a, std::string_view b) { return a.view() == b; }

  private:
    /// Stores the width only when it changes: a load or a save of thousands
    /// of records of one width is bound by its stores, not by its reads.
    void set_size(std::size_t n) {
        if (size_ != n) size_ = static_cast<std::uint8_t>(n);
    }

    std::array<char, capacity> bytes_{};
    std::uint8_t size_ = 0;
};

} // namespace sendolin
