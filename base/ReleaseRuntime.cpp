// Linked into the release programs only, which are built without exceptions.
// The C++ library reports a failed container or string operation by throwing,
// and its default terminate handler demangles the exception's type for a console
// nobody sees: those pull in two string implementations, the exception classes
// and the demangler, about a tenth of the installer. Without exceptions such a
// throw could only end the program, so these end it at once, as the library's
// own -fno-exceptions build does, with abort's exit code but without the runtime's
// message box, which nobody answers in a silent run; the one log line says why.
#include "base/LogFile.h"

#include <windows.h>

namespace {

[[noreturn]] void endProgram(const wchar_t* what) {
    quor::logMessage(L"The program ends: %s.", what);
    TerminateProcess(GetCurrentProcess(), 3);
    for (;;)
        Sleep(INFINITE);
}

} // namespace

namespace __gnu_cxx {
void __verbose_terminate_handler() {
    endProgram(L"terminate");
}
} // namespace __gnu_cxx

namespace std {
// clang-format off
[[noreturn]] void __throw_bad_exception() { endProgram(L"bad exception"); }
[[noreturn]] void __throw_bad_alloc() { endProgram(L"out of memory"); }
[[noreturn]] void __throw_bad_array_new_length() { endProgram(L"bad array length"); }
[[noreturn]] void __throw_bad_cast() { endProgram(L"bad cast"); }
[[noreturn]] void __throw_bad_typeid() { endProgram(L"bad typeid"); }
[[noreturn]] void __throw_bad_function_call() { endProgram(L"empty function called"); }
[[noreturn]] void __throw_logic_error(const char*) { endProgram(L"logic error"); }
[[noreturn]] void __throw_domain_error(const char*) { endProgram(L"domain error"); }
[[noreturn]] void __throw_invalid_argument(const char*) { endProgram(L"invalid argument"); }
[[noreturn]] void __throw_length_error(const char*) { endProgram(L"length error"); }
[[noreturn]] void __throw_out_of_range(const char*) { endProgram(L"out of range"); }
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { endProgram(L"out of range"); }
[[noreturn]] void __throw_runtime_error(const char*) { endProgram(L"runtime error"); }
[[noreturn]] void __throw_range_error(const char*) { endProgram(L"range error"); }
[[noreturn]] void __throw_overflow_error(const char*) { endProgram(L"overflow"); }
[[noreturn]] void __throw_underflow_error(const char*) { endProgram(L"underflow"); }
[[noreturn]] void __throw_system_error(int) { endProgram(L"system error"); }
// clang-format on
} // namespace std
