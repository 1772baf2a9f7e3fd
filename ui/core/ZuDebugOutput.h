#pragma once

// The toolkit's diagnostics: each line goes to the debugger output and,
// prefixed with "Debug: " and ended with a line feed, to a process-wide sink.
void zuDebugLine(const wchar_t* text);
void zuDebugLine(const wchar_t* text, long long number);
void zuDebugLine(const wchar_t* text, double number);

// Where the prefixed lines go: standard error unless a sink is set. A plain
// function rather than a stream, so that programs carry no stream library.
struct ZuDebugSink {
    void (*write)(void* context, const wchar_t* line) = nullptr;
    void* context = nullptr;
};
// A sink without a function restores standard error. Returns the previous one.
ZuDebugSink zuSetDebugSink(ZuDebugSink sink);
