/*
 * Checks the part of an entry name after its root, split at "\", in two ways: whether it stays
 * inside its directory, and whether every component can be stored under exactly that name. Both
 * walk the components in the same way, and the device-name check feeds the storability test.
 */
#include "setup/extraction/EntryPath.h"

#include <cwchar>

bool isContainedEntryPath(const std::wstring& relative) {
    if (relative.empty())
        return true;
    if (relative[0] == L'\\' || relative.find(L':') != std::wstring::npos)
        return false;
    size_t start = 0;
    // `<=` visits the empty component after a trailing "\" or in an empty name too.
    while (start <= relative.size()) {
        size_t end = relative.find(L'\\', start);
        if (end == std::wstring::npos)
            end = relative.size();
        std::wstring component = relative.substr(start, end - start);
        // Refuses components made of dots and blanks that hold at least one dot, such as "..",
        // "..." or ". "; a component of blanks alone passes.
        if (!component.empty() && component.find_first_not_of(L". ") == std::wstring::npos &&
            component.find(L'.') != std::wstring::npos)
            return false;
        start = end + 1;
    }
    return true;
}

namespace {

bool isDeviceName(const std::wstring& component) {
    // Only the part before the first dot counts, with trailing blanks cut and ASCII letters
    // uppercased: "com1 .txt" becomes "COM1" and is a device.
    std::wstring base = component.substr(0, component.find(L'.'));
    while (!base.empty() && base.back() == L' ')
        base.pop_back();
    for (wchar_t& c : base)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    if (base == L"CON" || base == L"PRN" || base == L"AUX" || base == L"NUL" || base == L"CONIN$" ||
        base == L"CONOUT$")
        return true;
    // COM1 to COM9 and LPT1 to LPT9, the superscript digits included.
    if (base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0)) {
        const wchar_t digit = base[3];
        return (digit >= L'1' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' ||
               digit == L'\u00B3';
    }
    return false;
}

bool isStorableComponent(const std::wstring& component) {
    // The empty component between doubled separators is allowed.
    if (component.empty())
        return true;
    for (wchar_t c : component)
        if (c < 32 || wcschr(L"<>:\"/|?*", c))
            return false;
    if (component.back() == L'.' || component.back() == L' ')
        return false;
    return !isDeviceName(component);
}

} // namespace

bool isStorableEntryPath(const std::wstring& relative) {
    size_t start = 0;
    // Visits each component, the empty last one included, and stops at the first that cannot be
    // stored.
    while (start <= relative.size()) {
        size_t end = relative.find(L'\\', start);
        if (end == std::wstring::npos)
            end = relative.size();
        if (!isStorableComponent(relative.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}
