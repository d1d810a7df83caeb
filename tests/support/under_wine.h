#pragma once

#ifdef _WIN32
#include <windows.h>

// Whether this Windows program runs under Wine, whose ntdll says so.
inline bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
#endif
