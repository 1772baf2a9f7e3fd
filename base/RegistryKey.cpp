/*
 * Owns one registry HKEY and closes it when the object goes. create and open return an empty
 * object on failure, and every setter and reader then returns false. A move hands the handle over
 * and leaves the source null, so only one object ever closes it. Strings are written without a
 * terminator, and readString accepts stored data with or without one.
 */
#include "base/RegistryKey.h"

#include <utility>
#include <vector>

namespace quor {

RegistryKey::~RegistryKey() {
    if (m_key)
        RegCloseKey(m_key);
}

// Nulling the source keeps its destructor from closing the handle that now belongs here.
RegistryKey::RegistryKey(RegistryKey&& other) noexcept : m_key(std::exchange(other.m_key, nullptr)) {}

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept {
    // Without this check a self-move would close the key and then keep the closed handle.
    if (this != &other) {
        if (m_key)
            RegCloseKey(m_key);
        m_key = std::exchange(other.m_key, nullptr);
    }
    return *this;
}

RegistryKey RegistryKey::create(HKEY root, const wchar_t* subKey) {
    HKEY key = nullptr;
    // create always asks for KEY_READ | KEY_WRITE, while open lets the caller choose the access.
    if (RegCreateKeyExW(root, subKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return RegistryKey();
    return RegistryKey(key);
}

RegistryKey RegistryKey::open(HKEY root, const wchar_t* subKey, REGSAM access) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey, 0, access, &key) != ERROR_SUCCESS)
        return RegistryKey();
    return RegistryKey(key);
}

bool RegistryKey::setString(const wchar_t* name, const std::wstring& value) {
    if (!m_key)
        return false;
    // The registry adds a terminator when the code unit after the counted data
    // is a null; a non-null sentinel there keeps the stored size at length x 2.
    std::vector<wchar_t> data(value.begin(), value.end());
    data.push_back(L'\x1');
    // The sentinel is left out of the count. For an empty value that count is 0, and the vector
    // still holds one element, so its data pointer is valid.
    const DWORD bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    return RegSetValueExW(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()), bytes) ==
           ERROR_SUCCESS;
}

bool RegistryKey::setDword(const wchar_t* name, DWORD value) {
    if (!m_key)
        return false;
    return RegSetValueExW(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
}

bool RegistryKey::readString(const wchar_t* name, std::wstring& value, DWORD bufferBytes) const {
    // A buffer under two bytes cannot hold a single code unit.
    if (!m_key || bufferBytes < sizeof(wchar_t))
        return false;
    // With the default 2046 bytes this gives 1023 code units plus the extra slot, 1024 elements in
    // all.
    std::vector<wchar_t> buffer(bufferBytes / sizeof(wchar_t) + 1, L'\0');
    DWORD type = 0;
    // On return `size` holds the bytes stored; a larger value makes the query fail and the method
    // return false.
    DWORD size = bufferBytes;
    if (RegQueryValueExW(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
        ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return false;
    // The stored data may or may not carry a terminator; the extra slot keeps one.
    size_t count = size / sizeof(wchar_t);
    // "abc" stored without a terminator gives size 6 and count 3, so index 3 is set. Stored with
    // one, it gives size 8 and count 4, and the stored null at index 3 still ends the string.
    buffer[count] = L'\0';
    // Assigning from a pointer stops at the first null, so anything after an embedded null is
    // dropped.
    value.assign(buffer.data());
    return true;
}

} // namespace quor
