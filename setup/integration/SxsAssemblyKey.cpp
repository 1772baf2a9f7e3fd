/*
 * Computes the side-by-side store key of an assembly from the identity attributes in its manifest.
 * readAssemblyIdentity reads the manifest file as UTF-8, and parseAssemblyIdentity passes the text
 * to a small forward scanner that returns the attributes of the assemblyIdentity element directly
 * below the root. sxsAssemblyKey turns those attributes into the key: architecture, name, token,
 * version, language and an eight-digit hash of the attributes, joined by underscores. Attributes
 * whose value is "*" are left out of both the hash and the parts.
 */
#include "setup/integration/SxsAssemblyKey.h"
#include "base/Handles.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

namespace {

constexpr uint32_t kMultiplier = 65599;
// Manifests larger than 1 MiB (1 << 20 bytes) are refused before anything is read.
constexpr DWORD kMaxManifestBytes = 1 << 20;

// Returns the first attribute of that name whose value is not "*"; later duplicates are ignored
// here, although the hash counts them all.
const std::wstring* findValue(const std::vector<AssemblyAttribute>& attributes, const wchar_t* name) {
    for (const AssemblyAttribute& a : attributes) {
        if (a.name == name && a.value != L"*")
            return &a.value;
    }
    return nullptr;
}

// A forward-only scanner over the manifest text; every read is bounds-checked.
class XmlScanner {
public:
    // The scanner holds only a reference, so the text must outlive it.
    explicit XmlScanner(const std::wstring& text) : m_text(text) {}

    bool findIdentity(std::vector<AssemblyAttribute>& attributes) {
        // depth counts open elements; the root makes it 1, so an identity is accepted only as a
        // direct child of the root.
        int depth = 0;
        while (m_pos < m_text.size()) {
            size_t open = m_text.find(L'<', m_pos);
            if (open == std::wstring::npos)
                return false;
            m_pos = open + 1;
            // The longer markers "!--" and "![CDATA[" are tested before the bare "!"; otherwise a
            // comment containing '>' would end at that character.
            if (startsWith(L"?")) {
                if (!skipPast(L"?>"))
                    return false;
            } else if (startsWith(L"!--")) {
                if (!skipPast(L"-->"))
                    return false;
            } else if (startsWith(L"![CDATA[")) {
                if (!skipPast(L"]]>"))
                    return false;
            } else if (startsWith(L"!")) {
                if (!skipPast(L">"))
                    return false;
            } else if (startsWith(L"/")) {
                if (!skipPast(L">"))
                    return false;
                // A closing tag that brings the depth back to 0 closes the root, so the search
                // fails with no identity found; a stray closing tag before any element does the
                // same.
                if (--depth <= 0)
                    return false;
            } else {
                std::wstring name = readName();
                if (name.empty())
                    return false;
                std::vector<AssemblyAttribute> attrs;
                bool selfClosing = false;
                if (!readAttributes(attrs, selfClosing))
                    return false;
                // The name's prefix is dropped, so "asmv1:assemblyIdentity" also matches.
                if (depth == 1 && localName(name) == L"assemblyIdentity") {
                    attributes = std::move(attrs);
                    return true;
                }
                // A self-closing root means there is nothing inside it, so the search fails; other
                // self-closing elements leave the depth unchanged.
                if (!selfClosing)
                    ++depth;
                else if (depth == 0)
                    return false;
            }
        }
        // Reached when the text ends inside the root before an identity was found, or when the
        // text is empty.
        return false;
    }

private:
    static std::wstring localName(const std::wstring& name) {
        size_t colon = name.find(L':');
        return colon == std::wstring::npos ? name : name.substr(colon + 1);
    }
    static bool isSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }
    static bool isNameChar(wchar_t c) {
        // Anything except blanks, quotes and the tag delimiters counts as a name character, so
        // names are not checked against XML naming rules.
        return !isSpace(c) && c != L'>' && c != L'/' && c != L'=' && c != L'<' && c != L'"' && c != L'\'';
    }
    // compare clamps to the remaining text, so near the end a shorter tail simply does not match.
    bool startsWith(const wchar_t* s) const { return m_text.compare(m_pos, wcslen(s), s) == 0; }
    bool skipPast(const wchar_t* s) {
        size_t at = m_text.find(s, m_pos);
        if (at == std::wstring::npos)
            return false;
        m_pos = at + wcslen(s);
        return true;
    }
    void skipSpaces() {
        while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
            ++m_pos;
    }
    std::wstring readName() {
        size_t start = m_pos;
        while (m_pos < m_text.size() && isNameChar(m_text[m_pos]))
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }
    static std::wstring decode(const std::wstring& raw) {
        static const struct {
            const wchar_t* entity;
            wchar_t ch;
        } entities[] = {
            {L"&amp;", L'&'}, {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&quot;", L'"'}, {L"&apos;", L'\''}};
        std::wstring out;
        // Only the five named entities are replaced; numeric references such as "&#65;" and a lone
        // '&' are copied unchanged.
        for (size_t i = 0; i < raw.size();) {
            bool replaced = false;
            if (raw[i] == L'&') {
                for (const auto& e : entities) {
                    size_t n = wcslen(e.entity);
                    if (raw.compare(i, n, e.entity) == 0) {
                        out += e.ch;
                        i += n;
                        replaced = true;
                        break;
                    }
                }
            }
            if (!replaced)
                out += raw[i++];
        }
        return out;
    }
    // selfClosing is only ever set to true here; the caller starts it as false.
    bool readAttributes(std::vector<AssemblyAttribute>& attrs, bool& selfClosing) {
        for (;;) {
            skipSpaces();
            if (m_pos >= m_text.size())
                return false;
            if (m_text[m_pos] == L'>') {
                ++m_pos;
                return true;
            }
            if (startsWith(L"/>")) {
                m_pos += 2;
                selfClosing = true;
                return true;
            }
            std::wstring name = readName();
            if (name.empty())
                return false;
            skipSpaces();
            // An attribute without '=' followed by a quoted value makes the whole parse fail.
            if (m_pos >= m_text.size() || m_text[m_pos] != L'=')
                return false;
            ++m_pos;
            skipSpaces();
            if (m_pos >= m_text.size() || (m_text[m_pos] != L'"' && m_text[m_pos] != L'\''))
                return false;
            wchar_t quote = m_text[m_pos++];
            // The value ends at the next quote of the same kind, so "a'b" inside double quotes
            // stays whole.
            size_t end = m_text.find(quote, m_pos);
            if (end == std::wstring::npos)
                return false;
            attrs.push_back({name, decode(m_text.substr(m_pos, end - m_pos))});
            m_pos = end + 1;
        }
    }

    const std::wstring& m_text;
    size_t m_pos = 0;
};

} // namespace

uint32_t sxsStringHash(const std::wstring& text) {
    uint32_t hash = 0;
    for (wchar_t c : text) {
        // Code units are taken as 16-bit values, and only ASCII a to z are folded to upper case;
        // for example, "ab" gives 65 * 65599 + 66 = 4264001, with wrapping modulo 2^32 on longer
        // text.
        uint32_t unit = static_cast<uint16_t>(c);
        if (unit >= L'a' && unit <= L'z')
            unit -= L'a' - L'A';
        hash = hash * kMultiplier + unit;
    }
    return hash;
}

std::wstring sxsAssemblyKey(const std::vector<AssemblyAttribute>& attributes) {
    std::vector<const AssemblyAttribute*> counted;
    for (const AssemblyAttribute& a : attributes) {
        if (a.value != L"*")
            counted.push_back(&a);
    }
    // Ordinal order of the names: code unit by code unit, case-sensitive.
    std::sort(counted.begin(), counted.end(),
              [](const AssemblyAttribute* a, const AssemblyAttribute* b) { return a->name < b->name; });
    // Each counted attribute adds hash(name) * 65599 + hash(value) in wrapping 32-bit arithmetic,
    // so the result depends on the sorted order of the names.
    uint32_t hash = 0;
    for (const AssemblyAttribute* a : counted)
        hash = hash * kMultiplier + (sxsStringHash(a->name) * kMultiplier + sxsStringHash(a->value));

    auto part = [&](const wchar_t* name, const wchar_t* missing) {
        const std::wstring* v = findValue(attributes, name);
        return v ? *v : std::wstring(missing);
    };
    wchar_t hex[16];
    // The hash is printed as eight lower-case hexadecimal digits; 0x1A2B, for example, becomes
    // "00001a2b".
    swprintf(hex, 16, L"%08lx", static_cast<unsigned long>(hash));
    // A missing part reads "none", and a missing language reads "x-ww".
    return part(L"processorArchitecture", L"none") + L"_" + part(L"name", L"none") + L"_" +
           part(L"publicKeyToken", L"none") + L"_" + part(L"version", L"none") + L"_" +
           part(L"language", L"x-ww") + L"_" + hex;
}

bool parseAssemblyIdentity(const std::wstring& xml, std::vector<AssemblyAttribute>& attributes) {
    // The list is cleared first, so on failure the caller gets an empty list.
    attributes.clear();
    return XmlScanner(xml).findIdentity(attributes);
}

bool readAssemblyIdentity(const std::wstring& manifestPath, std::vector<AssemblyAttribute>& attributes) {
    quor::FileHandle file(CreateFileW(manifestPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    LARGE_INTEGER size = {};
    std::string bytes;
    // The size is checked before the buffer is sized; a zero-byte file reads nothing and then
    // fails in the parser, which finds no '<'.
    bool ok = GetFileSizeEx(file.get(), &size) && size.QuadPart <= kMaxManifestBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        ok = bytes.empty() ||
             (ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
              got == bytes.size());
    }
    // The file is closed before conversion and parsing.
    file.reset();
    if (!ok)
        return false;
    // When the file starts with these three bytes, they are skipped before conversion; shorter
    // files simply do not match.
    size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // The first call only measures the length; a conversion failure returns 0 and leaves the text
    // empty, which the parser rejects.
    int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data() + start, static_cast<int>(bytes.size() - start),
                                nullptr, 0);
    std::wstring text(static_cast<size_t>(std::max(n, 0)), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, bytes.data() + start, static_cast<int>(bytes.size() - start),
                            text.data(), n);
    return parseAssemblyIdentity(text, attributes);
}
