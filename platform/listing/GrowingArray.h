#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>

namespace tessarin {

// An array of plain values grown with realloc. A big listing's buffers then
// grow in place or are remapped, where a vector or a string copies each
// growth into fresh pages, and on this machine first touching a page costs
// more than the listing spends on the names in it.
template <typename T> class GrowingArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    GrowingArray() = default;
    ~GrowingArray() { std::free(m_data); }
    GrowingArray(const GrowingArray &) = delete;
    GrowingArray &operator=(const GrowingArray &) = delete;

    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    T *data() noexcept { return m_data; }
    const T *data() const noexcept { return m_data; }
    T &operator[](std::size_t i) noexcept { return m_data[i]; }
    const T &operator[](std::size_t i) const noexcept { return m_data[i]; }

    // Room for count more values at the end, uninitialised; returns where they start.
    T *grow(std::size_t count)
    {
        if (m_capacity - m_size < count)
            resize(std::max(m_size + count, m_capacity < 64 ? 64 : m_capacity * 2));
        T *at = m_data + m_size;
        m_size += count;
        return at;
    }
    void push_back(const T &value) { *grow(1) = value; }
    // Room for at least capacity values in all, taken at once.
    void reserve(std::size_t capacity)
    {
        if (capacity > m_capacity)
            resize(capacity);
    }
    // Gives back the room never used.
    void shrink_to_fit()
    {
        if (m_capacity > m_size && m_size > 0)
            resize(m_size);
    }
    // count values set to value, replacing what was held.
    void assign(std::size_t count, const T &value)
    {
        m_size = 0;
        T *at = grow(count);
        for (std::size_t i = 0; i < count; ++i)
            at[i] = value;
    }

private:
    void resize(std::size_t capacity)
    {
        void *moved = std::realloc(m_data, capacity * sizeof(T));
        if (moved == nullptr)
            throw std::bad_alloc();
        m_data = static_cast<T *>(moved);
        m_capacity = capacity;
    }

    T *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace tessarin
