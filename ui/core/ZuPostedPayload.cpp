/*
 * Keeps a locked list of payloads on their way, each keyed by window, message and pointer. post
 * registers the payload, then posts its address in one message argument. take looks up all three
 * keys and removes the entry, so a value is answered at most once and only when this process
 * posted it. releaseFor frees the payloads a destroyed window will never receive.
 */
#include "ui/core/ZuPostedPayload.h"

#include "ui/core/ZuDebugOutput.h"

#include <mutex>
#include <vector>

namespace {

struct Payload {
    HWND window;
    UINT message;
    void* object;
    ZuPostedPayloads::Deleter deleter;
};

// Workers post, the UI thread takes and releases.
struct Registry {
    std::mutex lock;
    std::vector<Payload> payloads;
};

Registry& registry() {
    // A function-local static, made on first use under the language's thread-safe initialisation.
    static Registry instance;
    return instance;
}

// Removes the entry for `object` and gives it back; false when there is none.
bool remove(HWND window, UINT message, uintptr_t value, Payload* found) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (auto it = r.payloads.begin(); it != r.payloads.end(); ++it) {
        if (it->window == window && it->message == message &&
            reinterpret_cast<uintptr_t>(it->object) == value) {
            *found = *it;
            r.payloads.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace

bool ZuPostedPayloads::post(HWND window, UINT message, bool inWParam, void* payload, Deleter deleter) {
    if (!payload)
        return false;
    {
        // Registered before it is posted: the receiver may take it at once.
        Registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        r.payloads.push_back({window, message, payload, deleter});
    }
    const uintptr_t value = reinterpret_cast<uintptr_t>(payload);
    // A null window is never posted; it takes the failure path, which frees the payload.
    const BOOL posted = window && PostMessageW(window, message, inWParam ? static_cast<WPARAM>(value) : 0,
                                               inWParam ? 0 : static_cast<LPARAM>(value));
    if (posted)
        return true;
    // Saved before the removal and the deleter run, since either may change the last error, and
    // restored for the caller.
    const DWORD error = GetLastError();
    // Unless the window's end freed it meanwhile.
    Payload unposted;
    if (remove(window, message, value, &unposted))
        unposted.deleter(unposted.object);
    SetLastError(error);
    return false;
}

void* ZuPostedPayloads::take(HWND window, UINT message, uintptr_t value) {
    Payload found;
    // Removing the entry hands ownership to the caller, so a second message with the same value
    // gets null.
    if (remove(window, message, value, &found))
        return found.object;
    zuDebugLine(L"ZuPostedPayloads::take, message with a payload this process did not post, ignored:",
                static_cast<long long>(message));
    return nullptr;
}

void ZuPostedPayloads::releaseFor(HWND window) {
    std::vector<Payload> gone;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        for (auto it = r.payloads.begin(); it != r.payloads.end();) {
            if (it->window == window) {
                gone.push_back(*it);
                it = r.payloads.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Freed outside the lock: a deleter may be any code.
    for (const Payload& payload : gone)
        payload.deleter(payload.object);
}

size_t ZuPostedPayloads::outstanding() {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.payloads.size();
}
