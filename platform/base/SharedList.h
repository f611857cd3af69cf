#pragma once

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

/// A list held by value whose items are shared between its copies until one of them changes: a copy
/// costs what copying a pointer does, however many items the list holds, and the first change of a
/// copy that shares its items copies them for that copy alone. Reading goes through const iterators
/// only, so that reading never copies; a change goes through the changing operations or `edit`.
/// Copies may be read and changed on different threads, each copy on one thread at a time, as
/// values are.
template <typename T>
class SharedList {
public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using const_reference = const T&;
    using reference = const T&;
    using const_iterator = typename std::vector<T>::const_iterator;
    using iterator = const_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;
    using reverse_iterator = const_reverse_iterator;

    SharedList() = default;
    SharedList(std::vector<T> items)
    {
        if (!items.empty())
            items_ = std::make_shared<std::vector<T>>(std::move(items));
    }
    SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}

    /// The items; an empty list holds no storage.
    const std::vector<T>& items() const { return items_ ? *items_ : none(); }
    operator const std::vector<T>&() const { return items(); }

    const_iterator begin() const { return items().begin(); }
    const_iterator end() const { return items().end(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_reverse_iterator rbegin() const { return items().rbegin(); }
    const_reverse_iterator rend() const { return items().rend(); }
    size_type size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return size() == 0; }
    const T& operator[](size_type at) const { return (*items_)[at]; }
    const T& front() const { return items_->front(); }
    const T& back() const { return items_->back(); }
    const T* data() const { return items().data(); }

    /// The items for changing, this copy's own: copied first when another copy shares them.
    std::vector<T>& edit()
    {
        if (!items_)
            items_ = std::make_shared<std::vector<T>>();
        else if (items_.use_count() > 1)
            items_ = std::make_shared<std::vector<T>>(*items_);
        else
            // The last other copy let go on another thread after reading: its reads come before our writes.
            std::atomic_thread_fence(std::memory_order_acquire);
        return *items_;
    }

    void push_back(T item) { edit().push_back(std::move(item)); }
    template <typename... Arguments>
    T& emplace_back(Arguments&&... arguments)
    {
        return edit().emplace_back(std::forward<Arguments>(arguments)...);
    }
    template <typename Iterator>
    void insert(const_iterator at, Iterator first, Iterator last)
    {
        const auto index = at - begin();
        auto& list = edit();
        list.insert(list.begin() + index, first, last);
    }
    void erase(const_iterator at) { erase(at, at + 1); }
    void erase(const_iterator first, const_iterator last)
    {
        const auto from = first - begin();
        const auto to = last - begin();
        auto& list = edit();
        list.erase(list.begin() + from, list.begin() + to);
    }
    void reserve(size_type count) { edit().reserve(count); }
    void resize(size_type count) { edit().resize(count); }
    void pop_back() { edit().pop_back(); }
    /// Lets go of the items; another copy that shares them keeps them.
    void clear() { items_.reset(); }

    /// Whether the two hold the very same items, not equal ones: what a copy not changed since shares.
    bool shares(const SharedList& other) const { return items_ == other.items_; }

    friend bool operator==(const SharedList& a, const SharedList& b)
    {
        return a.items_ == b.items_ || a.items() == b.items();
    }
    friend bool operator==(const SharedList& a, const std::vector<T>& b) { return a.items() == b; }

private:
    static const std::vector<T>& none()
    {
        static const std::vector<T> empty;
        return empty;
    }

    std::shared_ptr<std::vector<T>> items_;
};

} // namespace platform
