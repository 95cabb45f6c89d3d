// A double-ended queue of plain records in one circular array whose size is
// a power of two: the converters' token and character queues.  Pushing and
// taking at either end and indexing from the front are a mask and a store
// or a load; the array doubles when full and never shrinks.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "eject.h"

namespace tarno {

template <class T>
class ring {
    static_assert(std::is_trivially_copyable_v<T>, "ring holds plain records");

public:
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T &operator[](size_t n) { return slots[(head + n) & mask]; }
    T &front() { return slots[head]; }
    T &back() { return slots[(head + count - 1) & mask]; }

    void push_back(const T &v) {
        if (count == slots.size()) grow(count + 1);
        slots[(head + count) & mask] = v;
        count++;
    }
    void push_front(const T &v) {
        if (count == slots.size()) grow(count + 1);
        head = (head - 1) & mask;
        slots[head] = v;
        count++;
    }
    // The first or the last record; the queue must not be empty.
    T pop_front(const char *whenempty) {
        if (count == 0) eject(whenempty);
        T v = slots[head];
        head = (head + 1) & mask;
        count--;
        return v;
    }
    T pop_back(const char *whenempty) {
        if (count == 0) eject(whenempty);
        count--;
        return slots[(head + count) & mask];
    }
    // Drops the first n records; there must be as many.
    void drop_front(size_t n) {
        head = (head + n) & mask;
        count -= n;
    }
    void clear() { head = count = 0; }
    void swap(ring &o) {
        slots.swap(o.slots);
        std::swap(head, o.head);
        std::swap(count, o.count);
        std::swap(mask, o.mask);
    }
    // Puts n records in front, in their order.
    void prepend(const T *first, size_t n) {
        if (count + n > slots.size()) grow(count + n);
        head = (head - n) & mask;
        for (size_t k = 0; k < n; k++) slots[(head + k) & mask] = first[k];
        count += n;
    }
    // Removes the records from position `from` up to `to` (not included).
    void erase(size_t from, size_t to) {
        size_t n = to - from;
        for (size_t k = to; k < count; k++) (*this)[k - n] = (*this)[k];
        count -= n;
    }

private:
    // Makes room for `needed` records, laying the queue out from slot 0.
    void grow(size_t needed) {
        size_t size = slots.empty() ? 64 : slots.size();
        while (size < needed) size *= 2;
        std::vector<T> grown(size);
        for (size_t k = 0; k < count; k++) grown[k] = (*this)[k];
        slots.swap(grown);
        head = 0;
        mask = size - 1;
    }

    std::vector<T> slots;
    size_t head = 0, count = 0, mask = 0;
};

}  // namespace tarno
