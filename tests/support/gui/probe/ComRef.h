#pragma once

#include <unknwn.h>

#include <utility>

namespace quorgui {

// Owns one reference to a COM object, released with the owner.
template <typename T> class ComRef {
public:
    ComRef() = default;
    // Takes over a reference the caller already holds.
    explicit ComRef(T* object) : m_object(object) {}
    ~ComRef() { reset(); }
    ComRef(const ComRef& other) : m_object(other.m_object) {
        if (m_object)
            m_object->AddRef();
    }
    ComRef& operator=(ComRef other) {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    T** put() {
        reset();
        return &m_object;
    }
    void reset() {
        if (m_object)
            std::exchange(m_object, nullptr)->Release();
    }

private:
    T* m_object = nullptr;
};

} // namespace quorgui
