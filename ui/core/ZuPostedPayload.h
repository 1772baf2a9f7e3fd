#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

// Heap objects that travel with posted window messages: a worker hands the UI
// thread a string or a number through the message's argument. That argument is
// only a number, and any process may post the same message with any number, so
// the poster registers each payload here and the receiver takes it back only
// when this process posted that very pointer, with that message, to that
// window, and not yet taken. Any other value is ignored, never dereferenced.
class ZuPostedPayloads {
public:
    using Deleter = void (*)(void*);

    // Registers `payload` for (`window`, `message`), then posts the message with
    // it as wParam (`inWParam`) or lParam, the other argument 0. When the post
    // fails the payload is freed. True when posted.
    static bool post(HWND window, UINT message, bool inWParam, void* payload, Deleter deleter);
    // The payload that `value` names, now the caller's; null (and a debug line)
    // when this process has no such payload on its way to `window` with `message`.
    static void* take(HWND window, UINT message, uintptr_t value);
    // Frees the payloads still on their way to `window`: once it is destroyed
    // their messages are never delivered.
    static void releaseFor(HWND window);
    // How many payloads are on their way.
    static size_t outstanding();
};

template <typename T>
bool zuPostPayload(HWND window, UINT message, std::unique_ptr<T> payload, bool inWParam) {
    return ZuPostedPayloads::post(window, message, inWParam, payload.release(),
                                  [](void* object) { delete static_cast<T*>(object); });
}

// `T` must be the type that the poster of `message` gave.
template <typename T> std::unique_ptr<T> zuTakePostedPayload(HWND window, UINT message, uintptr_t value) {
    return std::unique_ptr<T>(static_cast<T*>(ZuPostedPayloads::take(window, message, value)));
}
